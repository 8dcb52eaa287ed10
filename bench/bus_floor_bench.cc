// The floor under a D-Bus round trip: an empty method call and its empty
// reply between two processes over a private Unix socket, with libdbus alone
// on both ends (no bus daemon, no Qt, no thread hand-over: each end reads and
// writes its socket on the thread that makes or answers the call).
//
// BM_LibdbusEmptyCall is the round trip of a call with no arguments;
// BM_LibdbusThirteenWordsShape carries what a 13-word TranslateSimple
// carries (the text and a 200-byte table in, a 120-byte answer and the table
// back), answered without any work.  What the server's D-Bus transport costs
// beyond this floor is its own.
//
// SERVER_CPU pins the answering process to a core; pin the benchmark itself
// with taskset: SERVER_CPU=5 taskset -c 6 build/bench-bus/bench/bus_floor_bench

#include <benchmark/benchmark.h>
#include <dbus/dbus.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kPath[] = "/Floor";
constexpr char kInterface[] = "vell.Floor";

// Answers every method call of |connection|: Empty with nothing, Echo with
// an int, the bytes it came with, an int and a table of 200 bytes.
DBusHandlerResult Answer(DBusConnection* connection, DBusMessage* call, void*) {
  if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL)
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  DBusMessage* reply = dbus_message_new_method_return(call);
  if (dbus_message_has_member(call, "Echo")) {
    static const char answer[120] = "answer";
    static const char table[200] = {};
    const char* answer_ptr = answer;
    const char* table_ptr = table;
    dbus_int32_t status = 0;
    dbus_int32_t size = sizeof(answer);
    dbus_message_append_args(
        reply, DBUS_TYPE_INT32, &status, DBUS_TYPE_INT32, &size, DBUS_TYPE_ARRAY,
        DBUS_TYPE_BYTE, &answer_ptr, static_cast<int>(sizeof(answer)), DBUS_TYPE_ARRAY,
        DBUS_TYPE_BYTE, &table_ptr, static_cast<int>(sizeof(table)), DBUS_TYPE_INVALID);
  }
  dbus_connection_send(connection, reply, nullptr);
  dbus_message_unref(reply);
  return DBUS_HANDLER_RESULT_HANDLED;
}

DBusConnection* g_accepted = nullptr;

void OnNewConnection(DBusServer*, DBusConnection* connection, void*) {
  if (g_accepted != nullptr) return;
  dbus_connection_ref(connection);
  dbus_connection_add_filter(connection, Answer, nullptr, nullptr);
  g_accepted = connection;
}

DBusWatch* g_listen_watch = nullptr;
dbus_bool_t AddWatch(DBusWatch* watch, void*) {
  g_listen_watch = watch;
  return TRUE;
}
void RemoveWatch(DBusWatch*, void*) {}

// The answering process: accepts one connection and answers it until it
// closes.
[[noreturn]] void Serve(DBusServer* server) {
  if (const char* cpu = std::getenv("SERVER_CPU"); cpu != nullptr && *cpu != '\0') {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(std::atoi(cpu), &set);
    sched_setaffinity(0, sizeof(set), &set);
  }
  dbus_server_set_new_connection_function(server, OnNewConnection, nullptr, nullptr);
  dbus_server_set_watch_functions(server, AddWatch, RemoveWatch, nullptr, nullptr,
                                  nullptr);
  while (g_accepted == nullptr && g_listen_watch != nullptr) {
    dbus_watch_handle(g_listen_watch, DBUS_WATCH_READABLE);
  }
  while (g_accepted != nullptr && dbus_connection_read_write_dispatch(g_accepted, -1)) {
  }
  std::_Exit(0);
}

// The other process and the connection to it.
struct Floor {
  pid_t child = -1;
  DBusConnection* connection = nullptr;
  DBusServer* listener = nullptr;
  std::string folder;

  bool Start() {
    char pattern[] = "/tmp/bus-floor.XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    folder = pattern;
    DBusError error;
    dbus_error_init(&error);
    const std::string listen = "unix:path=" + folder + "/socket";
    DBusServer* server = dbus_server_listen(listen.c_str(), &error);
    if (server == nullptr) {
      std::fprintf(stderr, "%s\n", error.message);
      return false;
    }
    const char* mechanisms[] = {"EXTERNAL", nullptr};
    dbus_server_set_auth_mechanisms(server, mechanisms);
    char* address = dbus_server_get_address(server);
    child = fork();
    if (child == 0) Serve(server);
    // The socket stays while this process holds the server (its end
    // removes the path); only the other process accepts on it.
    listener = server;
    connection = dbus_connection_open_private(address, &error);
    dbus_free(address);
    if (connection == nullptr) {
      std::fprintf(stderr, "%s\n", error.message);
      return false;
    }
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    return true;
  }

  ~Floor() {
    if (connection != nullptr) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
    }
    if (child > 0) {
      kill(child, SIGTERM);
      waitpid(child, nullptr, 0);
    }
    if (listener != nullptr) {
      dbus_server_disconnect(listener);
      dbus_server_unref(listener);
    }
    if (!folder.empty()) {
      unlink((folder + "/socket").c_str());
      rmdir(folder.c_str());
    }
  }
};

void Calls(benchmark::State& state, bool with_arguments) {
  Floor floor;
  if (!floor.Start()) {
    state.SkipWithError("no private socket");
    return;
  }
  static const char text[] =
      "The library in the city will open its doors to everyone next spring.";
  static const char table[200] = {};
  for (auto _ : state) {
    DBusMessage* call = dbus_message_new_method_call(nullptr, kPath, kInterface,
                                                     with_arguments ? "Echo" : "Empty");
    if (with_arguments) {
      const char* text_ptr = text;
      const char* table_ptr = table;
      dbus_int32_t id = 1, unit = 0, size = 4096, capacity = 4096, command = 0;
      dbus_message_append_args(
          call, DBUS_TYPE_INT32, &id, DBUS_TYPE_INT32, &unit, DBUS_TYPE_ARRAY,
          DBUS_TYPE_BYTE, &text_ptr, static_cast<int>(sizeof(text)), DBUS_TYPE_INT32,
          &size, DBUS_TYPE_INT32, &capacity, DBUS_TYPE_ARRAY, DBUS_TYPE_BYTE, &table_ptr,
          static_cast<int>(sizeof(table)), DBUS_TYPE_INT32, &command, DBUS_TYPE_INVALID);
    }
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(floor.connection, call, 30000, nullptr);
    dbus_message_unref(call);
    if (reply == nullptr) {
      state.SkipWithError("no reply");
      break;
    }
    dbus_message_unref(reply);
  }
}

void BM_LibdbusEmptyCall(benchmark::State& state) { Calls(state, false); }
BENCHMARK(BM_LibdbusEmptyCall)->Unit(benchmark::kMicrosecond);

void BM_LibdbusThirteenWordsShape(benchmark::State& state) { Calls(state, true); }
BENCHMARK(BM_LibdbusThirteenWordsShape)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
