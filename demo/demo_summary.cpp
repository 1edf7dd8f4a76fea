/*
 * Prints a plain-text account of a demo SQLite database to a stream, opening the file read-only.
 * The account has three parts in a fixed order: the generator stamp and seed stored in demo_info,
 * then the demo company, user and godown with their names looked up in the database; a row count
 * for each table; and the report tree the demo user would see. Every part queries through the one
 * SqliteFile opened in printDemoSummary, and a lookup that finds no row prints "(none)" rather
 * than failing.
 */
#include "demo/demo_summary.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "demo/demo_context.h"
#include "demo/sqlite_file.h"

namespace quarnel::demo {
namespace {

// Gives the first column of the first row, or "(none)" when the query yields no row, so a missing
// demo_info key or master row still prints its line.
std::string firstText(SqliteFile& db, const std::string& sql) {
    auto query = db.prepare(sql);
    return query.step() ? query.text(0) : std::string("(none)");
}

void printContext(SqliteFile& db, const std::string& path, std::ostream& out) {
    fmt::print(out, "Demo database {}\n", path);
    fmt::print(out, "  generator     {}\n", firstText(db, "SELECT InfoValue FROM demo_info WHERE InfoKey = 'generator'"));
    fmt::print(out, "  seed          {}\n", firstText(db, "SELECT InfoValue FROM demo_info WHERE InfoKey = 'seed'"));
    fmt::print(out, "Demo run context\n");
    fmt::print(out, "  company id    {} ({})\n", kDemoCompanyId,
               firstText(db, fmt::format("SELECT CompanyName FROM aCompanyMaster WHERE CompanyId = {}", kDemoCompanyId)));
    fmt::print(out, "  user id       {} ({})\n", kDemoUserId,
               firstText(db, fmt::format("SELECT fullname FROM lousers WHERE userid = {}", kDemoUserId)));
    fmt::print(out, "  godown id     {} ({})\n", kDemoGodownId,
               firstText(db, fmt::format("SELECT GodownName FROM aGodown WHERE GodownID = {}", kDemoGodownId)));
    fmt::print(out, "  process date  {}\n", kDemoProcessDate.isoDate());
    fmt::print(out, "  title         {}\n", kDemoMsgBoxTitle);
}

void printCounts(SqliteFile& db, std::ostream& out) {
    fmt::print(out, "Rows per table\n");
    // SQLite's own sqlite_ tables are left out, and NOCASE ordering sorts the mixed-case table
    // names alphabetically without regard to case.
    auto tables = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' "
                             "AND name NOT LIKE 'sqlite_%' ORDER BY name COLLATE NOCASE");
    while (tables.step()) {
        const std::string name = tables.text(0);
        // The name is quoted as an identifier so mixed-case names count correctly; a missing count
        // prints as 0.
        const auto count = db.scalar(fmt::format("SELECT count(*) FROM \"{}\"", name));
        fmt::print(out, "  {:<34} {:>10}\n", name, count.value_or(0));
    }
}

// The tree the report window builds for the demo user: categories of the
// inventory's category header with at least one active report the user may run.
void printTree(SqliteFile& db, std::ostream& out) {
    fmt::print(out, "Report tree of user {}\nReports\n", kDemoUserId);
    // A shared FROM and WHERE tail joining category header, detail, report and rights rows,
    // limited to header 2, module 'inv', the demo user and company and active reports. Both
    // queries below append to it, so a category is listed only when it holds a report that the
    // reports query will also list.
    const std::string rights = fmt::format(
        " FROM reportcategoryheader rh, reportcategorydetail rd, areports ar, aloreportrights r"
        " WHERE rh.repCatId = rd.RepCatId AND rd.repCatId = ar.ReportCatId AND rd.RepDetailId = ar.ReportDetailId"
        " AND r.reportid = ar.ReportID AND r.modulecode = 'inv' AND rh.repCatId = 2"
        " AND r.userid = {} AND r.Companyid = {} AND ar.reportactive = 1",
        kDemoUserId, kDemoCompanyId);
    auto categories = db.prepare("SELECT DISTINCT rd.RepDetailName, rd.RepConstant, rd.RepDetailId" + rights);
    while (categories.step()) {
        fmt::print(out, "  {} [{}]\n", categories.text(0), categories.text(1));
        // Prepared while categories is still stepping; the extra condition narrows the same join
        // to this category's detail id.
        auto reports = db.prepare(fmt::format("SELECT ar.ReportName, ar.Reportconst{} AND rd.RepDetailId = {} "
                                              "ORDER BY ar.ReportName",
                                              rights, categories.integer(2)));
        while (reports.step()) fmt::print(out, "    {} [{}]\n", reports.text(0), reports.text(1));
    }
}

}  // namespace

// The three sections print in this order on the one read-only connection.
void printDemoSummary(const std::string& path, std::ostream& out) {
    SqliteFile db(path, SqliteFile::Mode::ReadOnly);
    printContext(db, path, out);
    printCounts(db, out);
    printTree(db, out);
}

}  // namespace quarnel::demo
