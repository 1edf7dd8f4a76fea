/* A host in C without a window (a scheduler, say): runs "Godown Stock
 * Details" for two item categories and writes it to a PDF file.
 *
 *   cc report_to_pdf.c $(pkg-config --cflags --libs quarnel) -o report_to_pdf
 *   QUARNEL_DATABASE=$PWD/demo.db ./report_to_pdf demo.db stock.pdf
 *
 * The criteria are the report window's controls, set as a user sets them
 * ("CONTROL=VALUE", as `quarnel run --set` takes them). */
#include <stdio.h>

#include <quarnel/quarnel.h>

static int fail(const char* what) {
    fprintf(stderr, "%s: error %ld from %s: %s\n", what, quarnel_last_error(), quarnel_last_error_source(),
            quarnel_last_error_description());
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s DATABASE OUT.pdf\n", argv[0]);
        return 2;
    }
    quarnel_cls* reports = quarnel_create();
    if (!reports) return fail("create");
    const char* criteria[] = {"lstcate=2,3"};
    long records = 0;
    int status = 0;
    if (quarnel_set_company_id(reports, 1) || quarnel_set_user_id(reports, 1) || quarnel_set_godown_id(reports, 1) ||
        quarnel_set_msgbox_title(reports, "Inventory") || quarnel_set_process_date(reports, "2026-03-31") ||
        quarnel_set_adocon(reports, argv[1])) {
        status = fail("set");
    } else if (quarnel_run_report(reports, "Itemstock", criteria, 1, argv[2], &records) != 0) {
        status = fail("run");
    } else if (records == 0) {
        printf("No data to Print\n");
    } else {
        printf("%ld records written to %s\n", records, argv[2]);
    }
    quarnel_release(reports);
    return status;
}
