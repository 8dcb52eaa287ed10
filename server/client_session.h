// One slot of the server's session table: what the server keeps of a client
// between its calls, and the engine state saved while another client holds
// the engine.

#ifndef VELL_SERVER_CLIENT_SESSION_H_
#define VELL_SERVER_CLIENT_SESSION_H_

#include <cstdint>
#include <memory>
#include <string>

#include "server/segment_table.h"

struct ClientSession {
  bool in_use = false;
  // Set by TranslateSimple, Translate and SetInfo: switching in restores the
  // sentence state.
  bool dirty = false;
  int32_t id = 0;  // slot index + 1
  // The window number that receives completion notices; 0 = none.
  int32_t client_window = 0;
  int32_t saved_info_length = 0;  // 0 = nothing saved
  std::string dict_names;
  std::string mode_string;
  std::string source_text;
  std::string saved_translation;
  // kUnitInfoBytes: the UnitInfo saved at switch-out, and GetInfo's buffer.
  std::unique_ptr<uint8_t[]> saved_info;
  SegmentBytes segments{};        // the table of the last translation or SetInfo
  SegmentBytes saved_segments{};  // the target table saved at switch-out
  // Which opening of the slot this is, so that a notice for an ended session
  // never reaches the next client that gets the same id.
  uint64_t serial = 0;
  // The command id of this session's last queued request; 0 = none.
  int32_t last_command_id = 0;
  // This client's busy time-out (milliseconds, within the server's bounds):
  // the engine's while it serves this client.
  int32_t busy_timeout_ms = 0;

  // Turns (server_core.h).  When the client took the engine last, other than
  // back for requests it had left queued: its hold is counted from here.
  int64_t holding_since = 0;
  // Its place in line (lower first; 0 while it does not wait), when it was
  // first refused because another client held the engine, and when last.
  uint64_t place = 0;
  int64_t waiting_since = 0;
  int64_t last_refused = 0;
  // Its queue was stopped: what has not started ends as stopped, and nothing
  // more is queued until its answers are fetched.
  bool queue_stopped = false;
  // Its lock was set aside for another client's turn: it comes back with the
  // engine, and UnLock lets go of it meanwhile.
  bool lock_set_aside = false;
};

#endif  // VELL_SERVER_CLIENT_SESSION_H_
