// For bench/screen_cost.sh: a process that does nothing but wake up every millisecond, as the
// saver's pacing at speed 9 needs. What it costs is the machine's own price of those wake-ups,
// below which no program paced like that can go. Runs until a signal ends it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  long interval_us = 1000;
  if (argc > 1) {
    char* end = nullptr;
    interval_us = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || interval_us < 1 || interval_us > 1000000) {
      std::fprintf(stderr, "wakeup_probe: not an interval in microseconds: %s\n", argv[1]);
      return 2;
    }
  }
  const timespec interval{interval_us / 1000000, (interval_us % 1000000) * 1000};
  for (;;) {
    timespec left = interval;
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
    }
  }
}
