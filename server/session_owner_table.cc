/*
 * Keeps a map from session id to owner name behind one mutex. Each public method holds the lock
 * for its whole body. Add and Remove scan the map under that same lock to report whether the owner
 * gained its first session or lost its last, so no other change can come between the update and
 * the answer. TakeAll drops all of an owner's sessions in one pass.
 */
#include "server/session_owner_table.h"

#include <algorithm>

bool SessionOwnerTable::Owns(int32_t id, std::string_view owner) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto found = owners_.find(id);
  return found != owners_.end() && found->second == owner;
}

std::string SessionOwnerTable::OwnerOf(int32_t id) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto found = owners_.find(id);
  return found != owners_.end() ? found->second : std::string();
}

bool SessionOwnerTable::Has(int32_t id) const {
  std::lock_guard<std::mutex> lock(mu_);
  return owners_.count(id) != 0;
}

bool SessionOwnerTable::HasSessions(std::string_view owner) const {
  std::lock_guard<std::mutex> lock(mu_);
  return HasSessionsLocked(owner);
}

// The caller must already hold mu_. The scan visits every entry, so its cost grows with the number
// of open sessions.
bool SessionOwnerTable::HasSessionsLocked(std::string_view owner) const {
  return std::any_of(owners_.begin(), owners_.end(),
                     [&](const auto& entry) { return entry.second == owner; });
}

bool SessionOwnerTable::Add(int32_t id, const std::string& owner) {
  std::lock_guard<std::mutex> lock(mu_);
  // This is checked before the insert. Re-adding an id the owner already holds therefore answers
  // false, because the owner still had a session at the time of the check.
  bool first = !HasSessionsLocked(owner);
  owners_[id] = owner;
  return first;
}

std::string SessionOwnerTable::Remove(int32_t id) {
  std::lock_guard<std::mutex> lock(mu_);
  auto found = owners_.find(id);
  if (found == owners_.end()) return std::string();
  // The name is moved out before erase, because erase invalidates found. The scan below then asks
  // whether any remaining id still names this owner.
  std::string owner = std::move(found->second);
  owners_.erase(found);
  return HasSessionsLocked(owner) ? std::string() : owner;
}

std::vector<int32_t> SessionOwnerTable::TakeAll(std::string_view owner) {
  std::vector<int32_t> ids;
  std::lock_guard<std::mutex> lock(mu_);
  for (auto it = owners_.begin(); it != owners_.end();) {
    if (it->second == owner) {
      ids.push_back(it->first);
      // erase returns the following iterator, so the loop goes on from there instead of advancing
      // an erased one.
      it = owners_.erase(it);
    } else {
      ++it;
    }
  }
  // Iteration order of the unordered map is unspecified, so the ids are sorted: ids 7, 2 and 5
  // come back as 2, 5, 7.
  std::sort(ids.begin(), ids.end());
  return ids;
}
