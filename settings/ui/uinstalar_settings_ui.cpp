/*
 * Passes the start-up's single call on to the hook declarations.
 */
#include "settings/ui/uinstalar_settings_ui.h"

void InstalarSettingsUI() { DeclararGanchosConfig(); }
