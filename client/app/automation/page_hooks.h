// The page writer's translation call-backs bound to vorn's one handle on the
// server: each sentence is translated synchronously (TranslateSimple with no
// command id) and the spans of its inline tags fetched with GetInfo.

#ifndef VELL_CLIENT_APP_AUTOMATION_PAGE_HOOKS_H_
#define VELL_CLIENT_APP_AUTOMATION_PAGE_HOOKS_H_

class Transrv;

// Installs the hooks over |server|, which must outlive them; null removes
// them (a page then keeps its English text).
void InstallPageTranslateHooks(Transrv* server);

#endif  // VELL_CLIENT_APP_AUTOMATION_PAGE_HOOKS_H_
