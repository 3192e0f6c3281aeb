/* Times whole processes against each other in one run: each round starts every command once, one
 * after the other, forwards in even rounds and backwards in odd ones (so that no command always
 * runs first, and a change of the machine's load falls on all alike). Each start is timed from
 * fork to wait with the monotonic clock, without a shell in between. Prints each command's median
 * wall time, CPU time and peak memory, and the median over the rounds of each command's time over
 * the first command's (the anchor).
 *
 *   start-timer ROUNDS [-n label] [-C dir] [-e NAME=VALUE]... command [args...] -- [-n label] ... command2 ...
 *
 * A command that fails (non-zero exit or a signal) ends the run: a start that ends at once must
 * not pass for a fast one. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_COMMANDS 8
#define MAX_ENV 16

struct Command {
    const char* label;
    const char* dir;
    char* env[MAX_ENV];
    int envCount;
    char** argv;
    double* wall;
    double* cpu;
    double* peak;
};

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int CompareDoubles(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static double Median(const double* values, int n) {
    double* sorted = malloc(sizeof(double) * (size_t)n);
    memcpy(sorted, values, sizeof(double) * (size_t)n);
    qsort(sorted, (size_t)n, sizeof(double), CompareDoubles);
    const double m = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    free(sorted);
    return m;
}

static int Run(struct Command* c, int round) {
    const double start = Now();
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        if (c->dir && chdir(c->dir) != 0) _exit(127);
        for (int i = 0; i < c->envCount; ++i) putenv(c->env[i]);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execvp(c->argv[0], c->argv);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) return 0;
    c->wall[round] = Now() - start;
    c->cpu[round] = (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                    (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    c->peak[round] = (double)usage.ru_maxrss / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "%s ended with status %d\n", c->argv[0], status);
        return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s ROUNDS [-n label] [-C dir] [-e NAME=VALUE]... command [args...] [-- ...]\n", argv[0]);
        return 2;
    }
    const int rounds = atoi(argv[1]);
    if (rounds < 1) return 2;
    struct Command commands[MAX_COMMANDS];
    int count = 0;
    for (int i = 2; i < argc && count < MAX_COMMANDS;) {
        struct Command* c = &commands[count++];
        memset(c, 0, sizeof *c);
        while (i + 1 < argc && (strcmp(argv[i], "-C") == 0 || strcmp(argv[i], "-e") == 0 || strcmp(argv[i], "-n") == 0)) {
            if (argv[i][1] == 'C') c->dir = argv[i + 1];
            else if (argv[i][1] == 'n') c->label = argv[i + 1];
            else if (c->envCount < MAX_ENV) c->env[c->envCount++] = argv[i + 1];
            i += 2;
        }
        c->argv = &argv[i];
        while (i < argc && strcmp(argv[i], "--") != 0) ++i;
        if (i < argc) argv[i++] = NULL;
        if (!c->argv[0]) return 2;
        c->wall = calloc((size_t)rounds, sizeof(double));
        c->cpu = calloc((size_t)rounds, sizeof(double));
        c->peak = calloc((size_t)rounds, sizeof(double));
    }
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < count; ++k)
            if (!Run(&commands[r % 2 ? count - 1 - k : k], r)) return 1;
    double* ratios = calloc((size_t)rounds, sizeof(double));
    for (int k = 0; k < count; ++k) {
        struct Command* c = &commands[k];
        for (int r = 0; r < rounds; ++r) ratios[r] = c->wall[r] / commands[0].wall[r];
        printf("%-60.60s wall %8.1f ms  cpu %8.1f ms  peak %6.1f MB  / first %5.2fx\n", c->label ? c->label : c->argv[0],
               Median(c->wall, rounds), Median(c->cpu, rounds), Median(c->peak, rounds), Median(ratios, rounds));
    }
    return 0;
}
