// The sanitizer runtime's defaults for every program of the sanitizer build, wherever it runs:
// under CTest, started by a test, or by hand.
//
// intercept_tls_get_addr=0: the runtime of GCC 12 (and of LLVM up to 16) takes a dynamic TLS
// block that happens to start 16 bytes into a page for one with the header of a glibc older than
// 2.25, and reads the two words before it as the block's address and length. At exit,
// LeakSanitizer's tracer then scans that made-up range and dies ("Tracer caught signal 11"),
// after the program has done all its work and with no leak found. Whether a block lands there
// depends on how the libraries that Qt loads lay out their allocations, so the crash comes and
// goes from run to run. Without the interceptor LeakSanitizer scans no dynamic TLS: a leak
// reachable only from a thread-local variable of a library loaded at run time would go unseen,
// which none of this program's memory is.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
