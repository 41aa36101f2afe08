#include "core/files/NameTable.h"

#include <QRandomGenerator>

namespace bindex {

quint64 nameHashSeed()
{
    return QRandomGenerator::system()->generate64();
}

} // namespace bindex
