#include "core/files/NameTable.h"

#include <QRandomGenerator>

namespace bindex {

quint64 NameHashSeed()
{
    return QRandomGenerator::system()->generate64();
}

} // namespace bindex
