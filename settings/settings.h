// Persistence of the six fly-by settings under the simulator's registry key.
#ifndef TAILWISP_SETTINGS_SETTINGS_H
#define TAILWISP_SETTINGS_SETTINGS_H

// Sets the six settings to their defaults, then to what the registry holds.
void Settings_Load(void);

// Writes the six current settings to the registry, creating the key when it is missing.
void Settings_Save(void);

#endif
