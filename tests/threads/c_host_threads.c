/* A C host with threads: each thread has its own object and runs several
 * reports at the same time as the others. Every file must be the same, byte
 * for byte, as the file of the same report run alone before the threads
 * started.
 *
 *   c_host_threads CONNECTION FOLDER
 *
 * CONNECTION is what quarnel_set_adocon takes (a database file or a
 * connection string); FOLDER receives the files. The report window's own
 * connection comes from the settings (QUARNEL_DATABASE). Exits 0 when every
 * run succeeded and every file matched. */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "quarnel/quarnel.h"

enum { kThreads = 4, kRounds = 2 };

struct report {
    const char* key;
    const char* extension;
    const char* criteria[3];
    size_t criteria_count;
};

/* Reports of different families, to every kind of file that is the same
 * byte for byte on every run (an XLSX file holds the time it was written). */
static const struct report kReports[] = {
    {"Itemstock", "csv", {"lstcate=2,3", "chkneg=0"}, 2},
    {"ItmMove", "html", {"dtpBinCardFrom=2025-01-01", "dtpBinCardTo=2026-03-31"}, 2},
    {"GodDiff", "pdf", {"dtpBinCardFrom=2025-01-01", "dtpBinCardTo=2026-03-31"}, 2},
    {"ItemFlowAnal", "csv", {"dtpBinCardFrom=2025-01-01", "dtpBinCardTo=2026-03-31"}, 2},
    {"Itemstock", "pdf", {"lstcate=4"}, 1},
};
enum { kReportCount = sizeof kReports / sizeof kReports[0] };

static const char* connection;
static const char* folder;

struct outcome {
    int failures;
    char first[512];
};

static void note(struct outcome* o, const char* what, const char* detail) {
    if (o->failures++ == 0) snprintf(o->first, sizeof o->first, "%s: %s", what, detail);
}

static quarnel_cls* newObject(struct outcome* o) {
    quarnel_cls* object = quarnel_create();
    if (!object) {
        note(o, "quarnel_create", "no object");
        return NULL;
    }
    if (quarnel_set_company_id(object, 1) || quarnel_set_user_id(object, 1) || quarnel_set_godown_id(object, 1) ||
        quarnel_set_msgbox_title(object, "Threads") || quarnel_set_process_date(object, "2026-03-31") ||
        quarnel_set_adocon(object, connection)) {
        note(o, "a property", quarnel_last_error_description());
        quarnel_release(object);
        return NULL;
    }
    return object;
}

static void run(quarnel_cls* object, int report, const char* path, struct outcome* o) {
    const struct report* r = &kReports[report];
    long records = -1;
    if (quarnel_run_report(object, r->key, r->criteria, r->criteria_count, path, &records) != 0) {
        char detail[400];
        snprintf(detail, sizeof detail, "%ld %s: %s", quarnel_last_error(), quarnel_last_error_source(),
                 quarnel_last_error_description());
        note(o, r->key, detail);
    } else if (records <= 0) {
        note(o, r->key, "found no records");
    }
}

static void lonePath(char* out, size_t size, int report) {
    snprintf(out, size, "%s/lone-%d.%s", folder, report, kReports[report].extension);
}

static int sameFile(const char* a, const char* b) {
    FILE* fa = fopen(a, "rb");
    FILE* fb = fopen(b, "rb");
    int same = fa && fb;
    while (same) {
        const int ca = fgetc(fa), cb = fgetc(fb);
        if (ca != cb) same = 0;
        if (ca == EOF || cb == EOF) break;
    }
    if (fa) fclose(fa);
    if (fb) fclose(fb);
    return same;
}

struct worker {
    int index;
    struct outcome outcome;
};

static void* work(void* arg) {
    struct worker* w = arg;
    quarnel_cls* object = newObject(&w->outcome);
    if (!object) return NULL;
    for (int round = 0; round < kRounds; ++round) {
        for (int k = 0; k < kReportCount; ++k) {
            /* Each thread starts at another report, so different reports overlap. */
            const int report = (k + w->index) % kReportCount;
            char path[1024], lone[1024];
            snprintf(path, sizeof path, "%s/t%d-r%d-%d.%s", folder, w->index, round, report,
                     kReports[report].extension);
            run(object, report, path, &w->outcome);
            lonePath(lone, sizeof lone, report);
            if (!sameFile(path, lone)) note(&w->outcome, path, "differs from the lone run's file");
        }
    }
    quarnel_release(object);
    return NULL;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s CONNECTION FOLDER\n", argv[0]);
        return 2;
    }
    connection = argv[1];
    folder = argv[2];

    struct outcome alone = {0, ""};
    quarnel_cls* object = newObject(&alone);
    for (int report = 0; object && report < kReportCount; ++report) {
        char lone[1024];
        lonePath(lone, sizeof lone, report);
        run(object, report, lone, &alone);
    }
    quarnel_release(object);
    if (alone.failures) {
        fprintf(stderr, "the lone runs failed: %s\n", alone.first);
        return 1;
    }

    struct worker workers[kThreads];
    pthread_t threads[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        workers[i].index = i;
        workers[i].outcome.failures = 0;
        workers[i].outcome.first[0] = '\0';
        if (pthread_create(&threads[i], NULL, work, &workers[i]) != 0) {
            fprintf(stderr, "cannot start a thread\n");
            return 1;
        }
    }
    int failures = 0;
    for (int i = 0; i < kThreads; ++i) {
        pthread_join(threads[i], NULL);
        if (workers[i].outcome.failures) {
            fprintf(stderr, "thread %d: %d failures, the first: %s\n", i, workers[i].outcome.failures,
                    workers[i].outcome.first);
        }
        failures += workers[i].outcome.failures;
    }
    if (!quarnel_can_unload()) {
        fprintf(stderr, "quarnel_can_unload says 0 with every object released\n");
        ++failures;
    }
    printf("%d threads x %d reports: %d failures\n", kThreads, kRounds * kReportCount, failures);
    return failures ? 1 : 0;
}
