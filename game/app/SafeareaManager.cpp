/*
 * Creates the shared scale holder on first use and never deletes it.
 */
#include "game/app/SafeareaManager.h"

SafeareaManager* SafeareaManager::getInstance() {
    static SafeareaManager* instance = new SafeareaManager();
    return instance;
}
