// The settings the game starts with under AddressSanitizer (ASAN_OPTIONS still overrides them).
//
// intercept_tls_get_addr=0: the runtime stops recording the dynamic TLS blocks of libraries loaded
// later (the GL driver's code generator among them) as roots of the leak check at exit. To learn a
// block's size it guesses from the block's address: one that starts 16 bytes into a page is taken
// for a block of an old C library, with its start and size written just before it. Here the blocks
// come from the sanitizer's own allocator, so such a block gets the allocator's header read as its
// range: a start made of the allocating thread's number and call stack's id (a low address in the
// main thread) and a huge size. The leak check then reads unmapped memory, its thread-stopping
// tracer dies ("Tracer caught signal 11") and the run fails, now and then, wherever the main
// thread's block happens to land. The leak check still sees what dynamic TLS holds: the C library
// allocates those blocks through the loader, whose allocations it treats as reachable.

#if defined(__SANITIZE_ADDRESS__)
#define RIDGE_SANITIZER_OPTIONS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RIDGE_SANITIZER_OPTIONS_ASAN 1
#endif
#endif

#ifdef RIDGE_SANITIZER_OPTIONS_ASAN
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif
