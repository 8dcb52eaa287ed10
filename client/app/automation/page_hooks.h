// The page writer's translation call-backs bound to vorn's one handle on the
// server: each sentence is translated synchronously (TranslateSimple with no
// command id) and the spans of its inline tags fetched with GetInfo.  The
// sentences that the writer announces are translated a few at a time, each
// few in one exchange with the server (Transrv::TranslateAllWithInfo), so
// that a page does not wait for one round trip per sentence.
//
// A call that the server refuses leaves that sentence in English, as the
// page writer does with any sentence it cannot translate, and is counted:
// the page's run reports the first such status at its end instead of
// success (TakePageHookFailures).

#ifndef VELL_CLIENT_APP_AUTOMATION_PAGE_HOOKS_H_
#define VELL_CLIENT_APP_AUTOMATION_PAGE_HOOKS_H_

#include <cstdint>

class Transrv;

// Installs the hooks over |server|, which must outlive them; null removes
// them (a page then keeps its English text).  Without |ahead| every sentence
// goes to the server alone (a measurement compares both).
void InstallPageTranslateHooks(Transrv* server, bool ahead = true);

// The server calls of the hooks that failed since the last take.
struct PageHookFailures {
  int count = 0;
  int32_t first_status = 0;
};
PageHookFailures TakePageHookFailures();

#endif  // VELL_CLIENT_APP_AUTOMATION_PAGE_HOOKS_H_
