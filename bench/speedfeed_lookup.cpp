// Speed Feed Calculator: how long a proposal takes over the sample tables (the
// table reads of the first look-up, then every operation of every class with the
// tables already read). A change of a cut value must answer at once.
#include "speedfeed/calculator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace korv::speedfeed;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = qEnvironmentVariable("KORVANE_RESOURCES", QStringLiteral(KORVANE_RESOURCE_DIR)) +
                           QStringLiteral("/machine/DBase");
    FolderDatabase db(folder);
    Calculator calc(db);
    QElapsedTimer t;
    t.start();
    CutFields first;
    calc.setUpTool(Choice{3, EndMilling, 1, 0, 2, 0}, calc.readBase(*baseColumns(3, EndMilling, 1), "31614"), first);
    const double firstMs = t.nsecsElapsed() / 1e6;

    int proposals = 0;
    t.restart();
    for (int round = 0; round < 20; ++round)
        for (int cls = 1; cls <= 12; ++cls) {
            const QString key = QString::number(cls) + db.run(detailQuery(QString::number(cls))).value("INDEX_SP").asString() +
                                db.run(detailQuery(QString::number(cls))).value("INDX1").asString();
            for (int op = EndMilling; op <= Tapping; ++op)
                for (int tool = 0; tool < toolTypes(op, cls).size(); ++tool) {
                    CutFields f;
                    const Choice c{cls, op, tool, 0, 2, 0};
                    const auto base = calc.readBase(*baseColumns(cls, op, tool), key);
                    calc.setUpTool(c, base, f);
                    calc.recompute(c, base, f);
                    proposals += 2;
                }
        }
    const double allMs = t.nsecsElapsed() / 1e6;
    std::printf("first proposal (tables read): %.2f ms\n", firstMs);
    std::printf("%d proposals with the tables read: %.1f ms, %.3f ms each\n", proposals, allMs, allMs / proposals);
    return 0;
}
