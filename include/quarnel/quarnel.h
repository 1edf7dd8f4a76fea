#ifndef QUARNEL_QUARNEL_H
#define QUARNEL_QUARNEL_H
/* quarnel: the inventory reports component, for host applications written in
 * C or in any language that can call C.
 *
 * A host creates one quarnel_cls, sets its six properties and then either
 * calls quarnel_show, which opens the "Inventory Reports" window and returns
 * when the user closes it, or quarnel_run_report, which runs one report
 * without a window and writes it to a file.
 *
 * Errors: every call that can fail returns 0 on success or an error number.
 * The number, the source and the description of the last failure stay
 * readable through quarnel_last_error, quarnel_last_error_source and
 * quarnel_last_error_description until the next call on the same thread
 * (a call that succeeds clears them). No call lets a C++ exception out and no
 * bad argument (a NULL object or text, a value out of range) aborts the
 * process: each is an error number like any other.
 *
 * Texts are UTF-8. The component runs on the calling thread, which must be
 * the host's user-interface thread for quarnel_show.
 *
 * Threads: any number of objects may be used on any threads at once, each
 * object by one thread at a time. A report call on an object that another
 * thread is inside of fails with error 5 and leaves that call undisturbed. */
#include <stddef.h>

#if defined(__GNUC__)
#define QUARNEL_API __attribute__((visibility("default")))
#else
#define QUARNEL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct quarnel_cls quarnel_cls;

/* The component's version, such as "0.1.0". */
QUARNEL_API const char* quarnel_version(void);

/* A new object, or NULL when memory runs out. */
QUARNEL_API quarnel_cls* quarnel_create(void);
/* Frees the object (NULL is allowed). */
QUARNEL_API void quarnel_release(quarnel_cls* object);

/* The six properties. Company ids are 16-bit (-32768..32767), user and
 * godown ids 32-bit; a value outside its range is error 6 (Overflow) and
 * leaves the property as it was. quarnel_show also fails with error 6 for a
 * user or godown id outside the 16-bit range. */
QUARNEL_API long quarnel_set_company_id(quarnel_cls* object, long company_id);
QUARNEL_API long quarnel_set_user_id(quarnel_cls* object, long user_id);
QUARNEL_API long quarnel_set_godown_id(quarnel_cls* object, long godown_id);
/* The title of every message box the component shows. */
QUARNEL_API long quarnel_set_msgbox_title(quarnel_cls* object, const char* title);
/* The business day as "YYYY-MM-DD" (a time " HH:MM:SS" may follow). */
QUARNEL_API long quarnel_set_process_date(quarnel_cls* object, const char* iso_date);
/* The database connection: a connection string ("DSN=...", resolved through
 * the settings' data source map) or the path of a database file. It is opened
 * here; a failure leaves the property as it was. The report window also opens
 * the suite's data source (see the settings: QUARNEL_DATABASE maps both to
 * one file). */
QUARNEL_API long quarnel_set_adocon(quarnel_cls* object, const char* connection);

/* Fills the run context and shows the report window modally; returns when it
 * closes. Without a display this is error 20700 and nothing is shown. Errors
 * inside the window are reported by the window (and the error log), not here. */
QUARNEL_API long quarnel_show(quarnel_cls* object);

/* Runs one report without a window, as a user would: fills the run context,
 * clicks the report's tree node (report_key, such as "Itemstock"), applies
 * each criterion in order, presses OK and writes the report to out_path by
 * its extension (.pdf, .xlsx, .csv or .html). A criterion is
 * "CONTROL=VALUE" (as `quarnel run --set`) or "key:CONTROL=KEY" (as
 * `quarnel run --key`). criteria may be NULL when criteria_count is 0.
 * *records (when records is not NULL) receives the number of records printed;
 * a report that finds none writes nothing and still returns 0. A report the
 * window refuses to run (a criterion missing, a definition that does not
 * parse) is an error whose description says why; a file is either written
 * whole or not at all. */
QUARNEL_API long quarnel_run_report(quarnel_cls* object, const char* report_key, const char* const* criteria,
                                    size_t criteria_count, const char* out_path, long* records);

/* The last failure on this thread: its number (0 after a call that
 * succeeded), where it came from and what happened. The texts are never NULL
 * and stay valid until the next call into the component on this thread. */
QUARNEL_API long quarnel_last_error(void);
QUARNEL_API const char* quarnel_last_error_source(void);
QUARNEL_API const char* quarnel_last_error_description(void);

/* 1 when no quarnel_cls object is alive, so the host may unload the library. */
QUARNEL_API int quarnel_can_unload(void);

#ifdef __cplusplus
}
#endif

#endif /* QUARNEL_QUARNEL_H */
