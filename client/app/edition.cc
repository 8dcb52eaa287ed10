/*
 * Keeps the process's edition in one file-level flag. The flag is set through SetSchoolEdition,
 * typically from ReadSchoolEdition over the standard settings. The settings' application name and
 * the window title are both derived from the flag. Until it is set, every call answers for the
 * standard edition.
 */
#include "client/app/edition.h"

#include "client/app/vorn_texts.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"

namespace edition {
namespace {

bool g_school = false;

}  // namespace

// Any nonzero value turns on the school edition. A missing key reads as 0.
bool ReadSchoolEdition(const SettingsStore& standard) {
  return standard.ReadInt(QLatin1String(section::kSystem), QLatin1String(kSchoolKey),
                          0) != 0;
}

void SetSchoolEdition(bool school) { g_school = school; }

bool SchoolEdition() { return g_school; }

QString ApplicationName() {
  QString name = QLatin1String(kSettingsApplication);
  if (g_school) name += QLatin1String(kSchoolSuffix);
  return name;
}

QString AppTitle() {
  QString title = VornText(vorn_text::kAppTitle);
  if (g_school) title += QLatin1String(kSchoolSuffix);
  return title;
}

}  // namespace edition
