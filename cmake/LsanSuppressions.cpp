// Linked into every test: memory that the system's GL, X, audio and desktop-bus libraries keep until
// exit is theirs, not a leak of ours. Without a sanitizer this function is never called.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX\n"
         "leak:libGL.so\n"
         "leak:libEGL\n"
         "leak:libgallium\n"
         "leak:swrast_dri\n"
         "leak:libLLVM\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libdbus\n"
         "leak:libSDL2\n"
         "leak:libasound\n"
         "leak:libpulse\n"
         "leak:libwayland-client\n"
         "leak:_dri.so\n";
}
