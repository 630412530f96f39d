// Temporary: stands in for the host layer's diagnostic log until it lands.
#include <cstdarg>
__attribute__((weak)) void errorlog_printf(const char*, ...) {}
