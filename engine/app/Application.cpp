/*
 * Holds one process-wide quit flag that stays raised until ResetQuit lowers it.
 */
#include "engine/app/Application.h"

namespace engine {

namespace {
bool quit = false;
}

void Application::Quit() {
    quit = true;
}
bool Application::quitRequested() {
    return quit;
}
void Application::ResetQuit() {
    quit = false;
}

}  // namespace engine
