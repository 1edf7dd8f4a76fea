#ifndef QUARNEL_C_H
#define QUARNEL_C_H
/* The component's entry for hosts that do not link C++: create a clsQuarnel,
 * set its six properties, show the report window, release it. Every function
 * that can fail returns 0 on success or the error number, and writes the
 * error's description into `message` (NUL-terminated, cut to message_size;
 * message may be NULL). Texts are UTF-8. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct quarnel_cls quarnel_cls;

/* A new object, or NULL when memory runs out. */
quarnel_cls* quarnel_create(void);
/* Frees the object (NULL is allowed). */
void quarnel_release(quarnel_cls* object);

long quarnel_set_company_id(quarnel_cls* object, int16_t company_id);
long quarnel_set_user_id(quarnel_cls* object, int32_t user_id);
long quarnel_set_godown_id(quarnel_cls* object, int32_t godown_id);
long quarnel_set_msgbox_title(quarnel_cls* object, const char* title);
/* The business day as 'YYYY-MM-DD' (a time ' HH:MM:SS' may follow). */
long quarnel_set_process_date(quarnel_cls* object, const char* iso_date, char* message, size_t message_size);
/* The database connection: an ODBC-style connection string (it holds '=')
 * resolved through the settings' data source map, or the path of an SQLite
 * database file. It is opened here; a failure leaves the property as it was. */
long quarnel_set_adocon(quarnel_cls* object, const char* connection, char* message, size_t message_size);

/* Fills the run context and shows the report window; returns when it closes. */
long quarnel_show(quarnel_cls* object, char* message, size_t message_size);

/* 1 when no clsQuarnel object is alive, so the host may unload the component. */
int quarnel_can_unload(void);

#ifdef __cplusplus
}
#endif

#endif /* QUARNEL_C_H */
