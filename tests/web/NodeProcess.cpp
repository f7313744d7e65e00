// Under node, ctest runs many test processes at once and the tests name their scratch files by
// process id: they get node's real one instead of the fixed number the wasm C library answers.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/types.h>

// clang-format off
EM_JS(int, node_process_id, (), { return process.pid; });
// clang-format on

extern "C" pid_t getpid(void) { return node_process_id(); }
#endif
