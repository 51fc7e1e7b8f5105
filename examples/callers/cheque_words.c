/*
 * Usage: cheque_words DIRECTORY AMOUNT
 * Writes AMOUNT to MONTO.TXT in DIRECTORY, runs talquiro there and prints the
 * words of TEXTO on standard output, without the CR LF that ends the line.
 * On a failure it prints the status and talquiro's report on standard error
 * and exits with talquiro's status.
 *
 * Give every cheque a directory of its own: two runs in one directory would
 * replace each other's files. The program run is $TALQUIRO if it is set (a
 * path that holds from DIRECTORY, such as an absolute one), else talquiro
 * from the PATH.
 */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

enum { busy = 70, tries = 3 };  /* 70: another program holds MONTO.TXT or TEXTO */

/* The words are at most a few hundred bytes, the report a few lines. */
static char report[4096];
static char words[1024];

/* Starts talquiro in the current directory with its standard output on a
 * pipe, reads the report from it into `report` and returns the wait status,
 * or -1 when talquiro could not be started or waited for. */
static int run_talquiro(const char *tool)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    /* The report comes on standard output. Capturing it also means that
     * standard output is not the terminal, so talquiro never waits for a key. */
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_addclose(&actions, channel[1]);
    char *argv[] = {(char *)tool, NULL};
    pid_t child;
    int failed = posix_spawnp(&child, tool, &actions, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (failed) {
        close(channel[0]);
        errno = failed;
        return -1;
    }
    size_t length = 0;
    for (;;) {
        ssize_t got = read(channel[0], report + length, sizeof report - 1 - length);
        if (got > 0)
            length += (size_t)got;
        else if (got == 0 || errno != EINTR)
            break;
    }
    report[length] = '\0';
    close(channel[0]);
    int status;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

/* Reads the one line of TEXTO into `words` without its CR LF; the words may
 * end in a blank, which is kept. Returns 0, or -1 when TEXTO cannot be read. */
static int read_words(void)
{
    FILE *file = fopen("TEXTO", "rb");
    if (file == NULL)
        return -1;
    size_t length = fread(words, 1, sizeof words - 1, file);
    fclose(file);
    words[length] = '\0';
    words[strcspn(words, "\r\n")] = '\0';
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fputs("usage: cheque_words DIRECTORY AMOUNT\n", stderr);
        return 2;
    }
    const char *tool = getenv("TALQUIRO");
    if (tool == NULL)
        tool = "talquiro";
    if (chdir(argv[1]) != 0) {
        perror(argv[1]);
        return 2;
    }

    /* The amount file: one line, ended by CR LF. */
    FILE *amount = fopen("MONTO.TXT", "wb");
    if (amount == NULL || fprintf(amount, "%s\r\n", argv[2]) < 0 || fclose(amount) != 0) {
        perror("MONTO.TXT");
        return 2;
    }

    int status;
    for (int attempt = 1;; ++attempt) {
        /* A TEXTO left by an earlier run must never pass for this run's words.
         * One that cannot be removed is replaced by talquiro, or talquiro
         * fails and says why; either way the status tells. */
        (void)remove("TEXTO");
        status = run_talquiro(tool);
        if (status == -1) {
            fprintf(stderr, "talquiro could not be started: %s\n", strerror(errno));
            return 127;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != busy || attempt == tries)
            break;
        /* talquiro has already waited about a second; wait a moment more. */
        fputs("talquiro: a file is held by another program; trying again\n", stderr);
        sleep(1);
    }

    if (WIFSIGNALED(status)) {
        fprintf(stderr, "talquiro was ended by signal %d\n", WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    if (WEXITSTATUS(status) != 0) {
        /* The report begins with a line end and ends each line with CR LF. */
        fprintf(stderr, "talquiro failed with status %d\n", WEXITSTATUS(status));
        for (char *line = strtok(report, "\r\n"); line != NULL; line = strtok(NULL, "\r\n"))
            fprintf(stderr, "%s\n", line);
        return WEXITSTATUS(status);
    }
    /* Status 0: TEXTO holds exactly one line, the words and CR LF. */
    if (read_words() != 0) {
        perror("TEXTO");
        return 2;
    }
    printf("%s\n", words);
    return 0;
}
