// The replacement mode: the uninstaller's files "qlib.exe", "qlib.msg" and "qlib.dat" that came
// with the new client version move from the program's folder into the installation root above
// it, each replaced file kept as "<name>.bak".
#pragma once

#include "Model.h"

#include <QObject>
#include <QString>

namespace postupdate {

class ReplaceQlibModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 0;

    void init() override {}
    void uninit() override {}

    // Replaces the three files and ends the process: 0 when "qlib.exe" and "qlib.msg" are in
    // place, else 1.
    [[noreturn]] void handle();

    // Moves `source` to `target` (full paths), after renaming an existing target to its
    // backup; an older backup is renewed. True when the source now stands under the target
    // name. A rename never overwrites.
    static bool safeReplaceFile(const QString &source, const QString &target);
};

} // namespace postupdate
