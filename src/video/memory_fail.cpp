/*
 * Holds the countdown behind video_memory_fails; 0 refuses nothing.
 */
#include "video/memory_fail.h"

int video_memory_fail_countdown = 0;
