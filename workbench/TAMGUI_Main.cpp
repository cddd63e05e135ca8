// The workbench program, tamgui.exe: its one metrics object, application object and personality, constructed in
// this order by the static initialisers. The framework's entry point runs the application.
#include "workbench/TAMGUI_Application.h"

namespace {

TAMGUIApplicationMetrics Metrics;
TAMGUIApplication Application;
TAMGUI_ApplicationPersonality Personality;

} // namespace
