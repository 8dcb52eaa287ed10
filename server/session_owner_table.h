// Which client owns which session: the name of the client that opened it,
// and nobody else.  Any thread may read and change the table; each change
// says at once whether it was the owner's first or last session, so that the
// caller can start or stop watching the owner without a second look.

#ifndef VELL_SERVER_SESSION_OWNER_TABLE_H_
#define VELL_SERVER_SESSION_OWNER_TABLE_H_

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class SessionOwnerTable {
 public:
  // True when the session is recorded as owner's.
  bool Owns(int32_t id, std::string_view owner) const;
  // Empty when the session has no owner.
  std::string OwnerOf(int32_t id) const;
  bool Has(int32_t id) const;
  bool HasSessions(std::string_view owner) const;

  // Records id as owner's (replacing what it had); true when it is the
  // owner's first session.
  bool Add(int32_t id, const std::string& owner);
  // Forgets id; its owner when that was the owner's last session, else empty.
  std::string Remove(int32_t id);
  // Forgets every session of owner; their ids, lowest first.
  std::vector<int32_t> TakeAll(std::string_view owner);

 private:
  bool HasSessionsLocked(std::string_view owner) const;

  mutable std::mutex mu_;
  std::unordered_map<int32_t, std::string> owners_;
};

#endif  // VELL_SERVER_SESSION_OWNER_TABLE_H_
