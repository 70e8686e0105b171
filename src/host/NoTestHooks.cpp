/*
 * Both hooks ignore the environment and return null, so the platform's own opener and dialog are
 * used.
 */
#include "host/TestHooks.h"

namespace Treplinor {

std::unique_ptr<UrlOpener> test_url_opener(EnvironmentLookup const&) { return nullptr; }

std::unique_ptr<SaveDialog> test_save_dialog(EnvironmentLookup const&) { return nullptr; }

}
