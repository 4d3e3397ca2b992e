# Writes a text file into a C++ header as a zero-terminated char array, so that a program
# carries the file inside it: the preview's built-in circuit.
# Run with -DINPUT= -DOUTPUT= -DNAME= (the array's name).
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1', " chars "${bytes}")
# Twelve bytes a line keeps the header readable.
string(REPEAT "'[^']+', " 12 line)
string(REGEX REPLACE "(${line})" "\\1\n    " chars "${chars}")
get_filename_component(shown ${INPUT} NAME)
file(WRITE ${OUTPUT}.new
  "// Generated from ${shown} by cmake/embed-text.cmake at build time; edit that file instead.\n"
  "#ifndef ${NAME}_H\n#define ${NAME}_H\n\n"
  "static const char ${NAME}[] = {\n    ${chars}'\\0'};\n\n#endif\n")
# Rewritten only when it changes, so an unchanged text compiles nothing again.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
