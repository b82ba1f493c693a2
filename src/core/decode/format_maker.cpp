/*
 * Refines a format index by the custom code: codes whose meaning depends on the frame structure
 * are settled in the switch, the others looked up in a table. An index that nothing matches passes
 * through unchanged.
 */
#include "decode/format_maker.h"

#include <array>

#include "decode/format_names.h"

namespace qmx5 {
namespace {

struct MakerCode {
    std::uint16_t Code;
    int Maker;
};

// Custom codes whose maker does not depend on the frame structure.
constexpr std::array<MakerCode, 22> kMakers{{
    {0x15EA, FmtFujitsu}, {0x16E9, FmtFujitsu},
    {0x2ED1, FmtBKara},
    {0x30CF, FmtSanyo},   {0x31CE, FmtSanyo},
    {0x40BF, FmtToshiba}, {0x42BB, FmtToshiba}, {0x44BB, FmtToshiba},
    {0x50AF, FmtHitachi}, {0x609F, FmtHitachi}, {0x619E, FmtHitachi},
    {0x6E20, FmtNec42R},  {0x7B80, FmtNec42R},
    {0x9867, FmtUKara},
    {0xA35C, FmtPioneer}, {0xA55A, FmtPioneer}, {0xA857, FmtPioneer}, {0xAA55, FmtPioneer},
    {0xAB54, FmtPioneer}, {0xAC53, FmtPioneer}, {0xAF50, FmtPioneer},
    {0xB800, FmtKenwood},
}};

}  // namespace

int MakerFromCustomCode(std::uint32_t code, int index)
{
    // The same code can mean two formats: 0x00FF gives FmtKanonRep for FmtNec32R and FmtKanonAll
    // for every other index.
    switch (code) {
    case 0x00FF:
        return index == FmtNec32R ? FmtKanonRep : FmtKanonAll;
    case 0x04FB:
    case 0x38C7:
    case 0x8063:
        return index == FmtNec32R ? FmtSamsungR : FmtSamsungA;
    case 0x8341:
        return index == FmtNec32A ? FmtKorvex : index;
    default:
        break;
    }
    // Here `index` plays no part: 0x9867 is FmtUKara whatever the frame. A code with bits above
    // the low 16 matches nothing.
    for (const MakerCode& maker : kMakers) {
        if (maker.Code == code)
            return maker.Maker;
    }
    return index;
}

}  // namespace qmx5
