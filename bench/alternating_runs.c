/* Times programs run in turn, A B C A B C ..., in the current directory:
 *
 *   alternating_runs RUNS INPUT OUTPUT TIMES PROGRAM ...
 *
 * Each run is a fork and exec of the program alone, with standard input from
 * INPUT and standard output to OUTPUT, a file created or emptied for each run
 * (or a device such as /dev/null), timed on the monotonic clock from
 * before the fork to after the wait. A few untimed runs of each come first.
 * TIMES gets one line per round, "A_ns B_ns ..."; standard output gets the
 * medians in the programs' order, "A_ns B_ns ...". Exits 1 if a run fails or
 * does not end with code 0. */
#define _POSIX_C_SOURCE 200809L

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kWarmUpRounds = 5, kMostPrograms = 8 };

static const char* input_name;
static const char* output_name;

/* One run of `program`: its wall time in nanoseconds, or -1 if it failed. */
static int64_t timed_run(const char* program) {
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child = fork();
  if (child == 0) {
    int input = open(input_name, O_RDONLY);
    int output = open(output_name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0) {
      _exit(127);
    }
    close(input);
    close(output);
    char* const arguments[] = {(char*)program, NULL};
    execv(program, arguments);
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    return -1;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "alternating_runs: %s did not end with exit code 0\n", program);
    return -1;
  }
  return (int64_t)(end.tv_sec - start.tv_sec) * 1000000000 + (end.tv_nsec - start.tv_nsec);
}

static int by_value(const void* a, const void* b) {
  int64_t x = *(const int64_t*)a, y = *(const int64_t*)b;
  return (x > y) - (x < y);
}

/* The median of `count` times; sorts them. */
static int64_t median(int64_t* times, long count) {
  qsort(times, (size_t)count, sizeof *times, by_value);
  return count % 2 == 1 ? times[count / 2] : (times[count / 2 - 1] + times[count / 2]) / 2;
}

int main(int argc, char** argv) {
  int programs = argc - 5;
  if (programs < 1 || programs > kMostPrograms || atol(argv[1]) < 1) {
    fprintf(stderr, "usage: alternating_runs RUNS INPUT OUTPUT TIMES PROGRAM ... (at most %d)\n",
            kMostPrograms);
    return 2;
  }
  long runs = atol(argv[1]);
  input_name = argv[2];
  output_name = argv[3];
  FILE* times_file = fopen(argv[4], "w");
  int64_t* times[kMostPrograms];
  for (int which = 0; which < programs; ++which) {
    times[which] = malloc((size_t)runs * sizeof(int64_t));
    if (times[which] == NULL) {
      perror("alternating_runs");
      return 1;
    }
  }
  if (times_file == NULL) {
    perror("alternating_runs");
    return 1;
  }
  for (long round = -kWarmUpRounds; round < runs; ++round) {
    for (int which = 0; which < programs; ++which) {
      int64_t time = timed_run(argv[5 + which]);
      if (time < 0) {
        return 1;
      }
      if (round >= 0) {
        times[which][round] = time;
        fprintf(times_file, which + 1 < programs ? "%lld " : "%lld\n", (long long)time);
      }
    }
  }
  fclose(times_file);
  for (int which = 0; which < programs; ++which) {
    printf(which + 1 < programs ? "%lld " : "%lld\n", (long long)median(times[which], runs));
  }
  return 0;
}
