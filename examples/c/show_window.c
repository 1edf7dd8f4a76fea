/* A host in C: sets the component's six properties and opens the
 * "Inventory Reports" window; returns when the user closes it.
 *
 *   cc show_window.c $(pkg-config --cflags --libs quarnel) -o show_window
 *   QUARNEL_DATABASE=$PWD/demo.db ./show_window demo.db
 *
 * (quarnel demo-db --out demo.db makes a database to try it on;
 * QUARNEL_DATABASE maps the suite's data source to the same file.) */
#include <stdio.h>

#include <quarnel/quarnel.h>

static int fail(const char* what) {
    fprintf(stderr, "%s: error %ld from %s: %s\n", what, quarnel_last_error(), quarnel_last_error_source(),
            quarnel_last_error_description());
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s DATABASE\n", argv[0]);
        return 2;
    }
    quarnel_cls* reports = quarnel_create();
    if (!reports) return fail("create");
    int status = 0;
    if (quarnel_set_company_id(reports, 1) || quarnel_set_user_id(reports, 1) || quarnel_set_godown_id(reports, 1) ||
        quarnel_set_msgbox_title(reports, "Inventory") || quarnel_set_process_date(reports, "2026-03-31") ||
        quarnel_set_adocon(reports, argv[1])) {
        status = fail("set");
    } else if (quarnel_show(reports) != 0) {
        status = fail("show");
    } else {
        printf("the report window was closed\n");
    }
    quarnel_release(reports);
    return status;
}
