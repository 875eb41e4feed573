/*
 * Hands the fixed terms address to the engine's URL hook.
 */
#include "shell/TermsPage.h"

#include "platform/Url.h"

void TermsPage::Open() {
    hl::Url::Open(kUrl);
}
