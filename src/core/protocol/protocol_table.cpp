// The protocols, from their public IRP descriptions, and the Flipper's own
// signal forms (from what its firmware sends: byte order, timing, repeats).
#include <algorithm>

#include "protocol/protocol_rows.h"

namespace qmx5 {
namespace {

// A Kaseikyo-framed row as a Flipper "Kaseikyo" signal: the Flipper's
// address holds the two maker bytes, the first data nibble, the low nibble
// of the next byte and two ID bits; its command the rest.
#define KASEIKYO_ADDRESS(maker, genre, third, fourth) \
    maker "+16*(" genre ")+((" third ")&15)+(((" fourth ")>>6)<<24)"
// The high nibble of the third expression is lowest here, with the low six bits of the fourth
// above it; the fourth's top two bits travel in the address, so the pair keeps all of S and F. For
// Panasonic with D=0x80 S=0x12 F=0xC5 the address is 0x200200+0x80+2+(3<<24)=0x3200282 and the
// command 1+(5<<4)=0x51. Both macros join adjacent string literals, so each argument must be a
// literal too, and the parentheses keep one such as D>>4 whole. The maker is pasted without them
// and has to be a plain number or a sum.
#define KASEIKYO_COMMAND(third, fourth) "((" third ")>>4)+(((" fourth ")&63)<<4)"

constexpr std::string_view kNecBits = "<1,-1|1,-3>";
constexpr std::string_view kXmpBits =
    "<210u,-760u|210u,-896u|210u,-1032u|210u,-1168u|210u,-1304u|210u,-1449u|210u,-1576u|210u,-1712u|"
    "210u,-1848u|210u,-1984u|210u,-2120u|210u,-2256u|210u,-2392u|210u,-2528u|210u,-2664u|210u,-2800u>";

// The hidden NEC row sends A:8,~A:8,C:8,~C:8, so the address carries D alone and the second byte
// is always its complement. The condition keeps the form to signals where S is that complement:
// D=4 S=251 passes, since 255-4=251, while D=4 S=8 does not and needs both address bytes. F needs
// no condition, because the rows using this form send ~F:8 themselves. The Samsung32 forms ask for
// S==D on the same grounds, as their hidden row sends the address byte twice.
const FlipperForm kNecForm{"NEC", "D", "F", "S==255-D"};
// Packs two address bytes and two command bytes in sending order. Bits go out lowest first both in
// the rows that use this form and in the hidden NECext row, so the byte sent first has to sit in
// the low half: D=4 S=8 gives the address 4+256*8=2052, and F=8 the command 8+256*247=63240. The
// complement of F is written out because NECext sends C:16 as it stands and adds none. With no
// condition the form also holds where S==255-D; the rows that use it list kNecForm ahead of it.
const FlipperForm kNecExtForm{"NECext", "D+256*S", "F+256*(255-F)"};
// For rows whose F is already 16 bits wide, so it is the whole command: F=0x1234 sends 0x34 and
// then 0x12. The second byte need not be the complement of the first, so it must be kept as given;
// 256*(255-F) from the form above would turn negative as soon as F passes 255.
const FlipperForm kNecF16Form{"NECext", "D+256*S", "F"};

// Fields must follow the order in which ProtocolRow declares them, as designated initializers
// require. A name may repeat, but just one of the rows sharing it is neither Hidden nor
// DecodeOnly, and that is the one ProtocolList shows. PreferOver must not make two rows win over
// each other, since DecodeOrder puts a row ahead of those it beats. A Flipper form has to allow
// for bit order: the RCA rows send the highest bit first and their hidden row the lowest, so D:-4
// reverses the nibble and D=1 becomes address 8.
const ProtocolRow kRows[] = {
    // NEC family, 564 us: the repeat tells NEC1 (ditto) from NEC2 (whole
    // frames); a single frame is plain NEC.
    {.Name = "NEC1",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:8,1,^108m,(16,-4,1,^108m)*)[D:0..255,S:0..255=255-D,F:0..255]",
     .PreferOver = "NEC1-rnc,NEC1-f16,NEC-f16,NEC,Pioneer",
     .NeedsRepeat = true,
     .Flipper = {kNecForm, kNecExtForm}},
    {.Name = "NEC2",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:8,1,^108m)*[D:0..255,S:0..255=255-D,F:0..255]",
     .PreferOver = "NEC,NEC2-f16,NEC-f16",
     .NeedsRepeat = true,
     .Flipper = {kNecForm, kNecExtForm}},
    {.Name = "NEC",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:8,1,^108m)[D:0..255,S:0..255=255-D,F:0..255]",
     .PreferOver = "NEC-f16",
     .Flipper = {kNecForm, kNecExtForm}},
    // Remotes whose NEC frame leads with the ditto's short space.
    {.Name = "NEC",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-4,D:8,S:8,F:8,~F:8,1,^108m)+[D:0..255,S:0..255=255-D,F:0..255]",
     .DecodeOnly = true},
    // Remotes (Pioneer's among them) that send two different NEC frames a
    // key, the first often a shift; named by both frames.
    {.Name = "NEC",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:8,1,^108m,16,-8,D2:8,S2:8,F2:8,~F2:8,1,^108m)+"
            "[D:0..255,S:0..255=255-D,F:0..255,D2:0..255,S2:0..255=255-D2,F2:0..255]",
     .DecodeOnly = true},
    {.Name = "Pioneer",
     .Irp = "{40k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:8,1,^108m,16,-8,D2:8,S2:8,F2:8,~F2:8,1,^108m)+"
            "[D:0..255,S:0..255=255-D,F:0..255,D2:0..255,S2:0..255=255-D2,F2:0..255]",
     .PreferOver = "NEC",
     .CarrierMinHz = 39200,
     .CarrierMaxHz = 42000,
     .DecodeOnly = true},
    {.Name = "Pioneer",
     .Irp = "{40k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:8,1,^108m)*[D:0..255,S:0..255=255-D,F:0..255]",
     .PreferOver = "Pioneer,NEC2,NEC,NEC2-f16,NEC-f16",
     .CarrierMinHz = 39200,
     .CarrierMaxHz = 42000,
     .Flipper = {FlipperForm{"Pioneer", "D", "F", "S==255-D"}}},
    {.Name = "NEC1-f16",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:16,1,^108m,(16,-4,1,^108m)*)"
            "[D:0..255,S:0..255=255-D,F:0..65535]",
     .PreferOver = "NEC-f16",
     .NeedsRepeat = true,
     .Flipper = {kNecF16Form}},
    {.Name = "NEC2-f16",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:16,1,^108m)*[D:0..255,S:0..255=255-D,F:0..65535]",
     .PreferOver = "NEC-f16",
     .NeedsRepeat = true,
     .Flipper = {kNecF16Form}},
    {.Name = "NEC-f16",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:16,1,^108m)[D:0..255,S:0..255=255-D,F:0..65535]",
     .Flipper = {kNecF16Form}},
    {.Name = "NEC1-rnc",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:4:4,~F:4,1,^108m,(16,-4,1,^108m)*)"
            "[D:0..255,S:0..255=255-D,F:0..255]",
     .PreferOver = "NEC1-f16",
     .NeedsRepeat = true},
    {.Name = "48-NEC1",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:8,E:8,~E:8,1,^108m,(16,-4,1,^108m)*)"
            "[D:0..255,S:0..255=255-D,F:0..255,E:0..255]",
     .NeedsRepeat = true},
    {.Name = "48-NEC2",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:8,E:8,~E:8,1,^108m)*[D:0..255,S:0..255=255-D,F:0..255,E:0..255]",
     .PreferOver = "48-NEC",
     .NeedsRepeat = true},
    {.Name = "48-NEC",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,~F:8,E:8,~E:8,1,^108m)[D:0..255,S:0..255=255-D,F:0..255,E:0..255]"},
    {.Name = "Apple",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,C:1,F:7,PairID:8,1,^108m,(16,-4,1,^108m)*)"
            "{C=1-(#D+#S+#F+#PairID)%2,S=135}[D:0..255=238,F:0..127,PairID:0..255]",
     .PreferOver = "NEC1-f16,NEC2-f16,NEC1,NEC-f16,NEC1-rnc"},
    {.Name = "TiVo",
     .Irp = "{38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:8,U:4,~F:4:4,1,-78,(16,-4,1,-173)*){D=133,S=48}[F:0..255,U:0..15]",
     .PreferOver = "NEC1,NEC2,NEC,NEC1-f16,NEC-f16,NEC1-rnc"},
    {.Name = "NECx1",
     .Irp = "{38.4k,564}<1,-1|1,-3>(8,-8,D:8,S:8,F:8,~F:8,1,^108m,(8,-8,~D:1,1,^108m)*)[D:0..255,S:0..255=255-D,F:0..255]",
     .PreferOver = "NECx1-f16,NECx,NECx-f16",
     .NeedsRepeat = true,
     .Flipper = {FlipperForm{"Samsung32", "D", "F", "S==D"}}},
    // NECx1 as Samsung remotes and the Flipper send it: the ditto's bit is 1.
    {.Name = "NECx1",
     .Irp = "{38.4k,564}<1,-1|1,-3>(8,-8,D:8,S:8,F:8,~F:8,1,^108m,(8,-8,1:1,1,^108m)*)[D:0..255,S:0..255=255-D,F:0..255]",
     .PreferOver = "NECx1-f16,NECx,NECx-f16",
     .NeedsRepeat = true,
     .DecodeOnly = true},
    {.Name = "NECx2",
     .Irp = "{38.4k,564}<1,-1|1,-3>(8,-8,D:8,S:8,F:8,~F:8,1,^108m)*[D:0..255,S:0..255=255-D,F:0..255]",
     .PreferOver = "NECx2-f16,NECx,NECx-f16",
     .NeedsRepeat = true,
     .Flipper = {FlipperForm{"Samsung32", "D", "F", "S==D"}}},
    {.Name = "NECx",
     .Irp = "{38.4k,564}<1,-1|1,-3>(8,-8,D:8,S:8,F:8,~F:8,1,^108m)[D:0..255,S:0..255=255-D,F:0..255]",
     .PreferOver = "NECx-f16",
     .Flipper = {FlipperForm{"Samsung32", "D", "F", "S==D"}}},
    {.Name = "NECx1-f16",
     .Irp = "{38.4k,564}<1,-1|1,-3>(8,-8,D:8,S:8,F:16,1,^108m,(8,-8,~D:1,1,^108m)*)"
            "[D:0..255,S:0..255=255-D,F:0..65535]",
     .PreferOver = "NECx-f16",
     .NeedsRepeat = true},
    {.Name = "NECx2-f16",
     .Irp = "{38.4k,564}<1,-1|1,-3>(8,-8,D:8,S:8,F:16,1,^108m)*[D:0..255,S:0..255=255-D,F:0..65535]",
     .PreferOver = "NECx-f16",
     .NeedsRepeat = true},
    {.Name = "NECx-f16",
     .Irp = "{38.4k,564}<1,-1|1,-3>(8,-8,D:8,S:8,F:16,1,^108m)[D:0..255,S:0..255=255-D,F:0..65535]"},
    {.Name = "Roku",
     .Irp = "{38.0k,564}<1,-1|1,-3>(16,-8,D:8,S:8,F:7,0:1,~F:7,1:1,1,^108m,(16,-8,D:8,S:8,F:7,1:1,~F:7,0:1,1,^108m)*)"
            "[D:0..255,S:0..255=255-D,F:0..127]",
     .PreferOver = "NEC,NEC2,NEC-f16,NEC2-f16",
     .NeedsRepeat = true},
    {.Name = "Aiwa",
     .Irp = "{38.123k,550}<1,-1|1,-3>(16,-8,D:8,S:5,~D:8,~S:5,F:8,~F:8,1,-42,(16,-8,1,-165)*)[D:0..255,S:0..31,F:0..255]",
     .Flipper = {FlipperForm{"NEC42", "D+256*S", "F"}}},
    // Aiwa as the Flipper sends it: the frame, then NEC's ditto.
    {.Name = "Aiwa",
     .Irp = "{38.123k,550}<1,-1|1,-3>(16,-8,D:8,S:5,~D:8,~S:5,F:8,~F:8,1,-42,(16,-4,1,^108m)+)[D:0..255,S:0..31,F:0..255]",
     .DecodeOnly = true},
    {.Name = "Kathrein",
     .Irp = "{38k,540}<1,-1|1,-3>(16,-8,D:4,~D:4,F:8,~F:8,1,^105m,(16,-8,F:8,1,^105m)+)[D:0..15,F:0..255]"},
    // Kathrein remotes in the public LIRC database lead with 4.5 + 4.5 ms.
    {.Name = "Kathrein",
     .Irp = "{38k,540}<1,-1|1,-3>(8,-8,D:4,~D:4,F:8,~F:8,1,^105m,(8,-8,F:8,1,^105m)*)[D:0..15,F:0..255]",
     .DecodeOnly = true},
    {.Name = "Proton",
     .Irp = "{38.5k,500}<1,-1|1,-3>(16,-8,D:8,1,-8,F:8,1,^63m)*[D:0..255,F:0..255]"},
    {.Name = "Audiovox",
     .Irp = "{40k,500}<1,-1|1,-3>(16,-8,D:8,1,-8,F:8,1,-40)*[D:0..255,F:0..255]",
     .PreferOver = "Proton",
     .CarrierMinHz = 39200,
     .CarrierMaxHz = 42000},
    {.Name = "Dgtec",
     .Irp = "{38k,560}<1,-1|1,-3>(16,-8,D:8,F:8,~F:8,1,^108m,(16,-4,1,^108m)*)[D:0..255,F:0..255]",
     .NeedsRepeat = true},
    {.Name = "Samsung20",
     .Irp = "{38.4k,564}<1,-1|1,-3>(8,-8,D:6,S:6,F:8,1,^100m)*[D:0..63,S:0..63,F:0..255]"},
    {.Name = "Samsung36",
     .Irp = "{37.9k,560}<1,-1|1,-3>(4500u,-4500u,D:8,S:8,1,-9,E:4,F:8,~F:8,1,^108m)*[D:0..255,S:0..255,F:0..255,E:0..15]"},
    {.Name = "JVC",
     .Irp = "{37.9k,527}<1,-1|1,-3>(16,-8,D:8,F:8,1,^59.08m,(D:8,F:8,1,^46.42m)*)[D:0..255,F:0..255]"},
    {.Name = "JVC{2}",
     .Irp = "{37.9k,527}<1,-1|1,-3>(D:8,F:8,1,^46.42m)*[D:0..255,F:0..255]"},
    {.Name = "G.I.Cable",
     .Irp = "{38.7k,490}<1,-4.5|1,-9>(18,-9,F:8,D:4,C:4,1,-84,(18,-4.5,1,-178)*){C=-(D+F:4+F:4:4)}[D:0..15,F:0..255]",
     .PreferOver = "G.I.Cable{1}",
     .NeedsRepeat = true},
    {.Name = "G.I.Cable{1}",
     .Irp = "{38.7k,490}<1,-4.5|1,-9>(18,-9,F:8,D:4,C:4,1,-84)+{C=-(D+F:4+F:4:4)}[D:0..15,F:0..255]"},
    {.Name = "G.I.4DTV",
     .Irp = "{37.3k,992}<1,-1|1,-3>(5,-2,F:6,D:2,C0:1,C1:1,C2:1,C3:1,1,-60)*"
            "{C0=D:1:1+#(F&25)+#(D&1),C1=D:1:1+#(F&43)+#(D&3),C2=D:1:1+#(F&22)+#(D&3),C3=D:1:1+#(F&44)+#(D&2)}"
            "[D:0..3,F:0..63]"},
    {.Name = "GI RG",
     .Irp = "{37.3k,1000,msb}<1,-1|1,-3>(5,-3,F:6,S:2,D:8,1,-60)*[D:0..255,S:0..3,F:0..63]"},
    {.Name = "Konka",
     .Irp = "{38k,500,msb}<1,-3|1,-5>(6,-6,D:8,F:8,1,-8,1,-46)*[D:0..255,F:0..255]"},
    {.Name = "Logitech",
     .Irp = "{38k,127}<3,-4|3,-8>(31,-36,D:4,~D:4,F:8,~F:8,3,-50m)*[D:0..15,F:0..255]"},
    {.Name = "Bose",
     .Irp = "{38.0k,500,msb}<1,-1|1,-3>(2,-3,F:8,~F:8,1,-50m)*[F:0..255]"},
    {.Name = "Elan",
     .Irp = "{38k,398,msb}<1,-1|1,-2>(3,-2,D:8,~D:8,2,-2,F:8,~F:8,1,^50m)*[D:0..255,F:0..255]"},
    {.Name = "Xiaomi",
     .Irp = "{36k,290,msb}<2,-2|2,-3|2,-4|2,-5>(1000u,-2,D:8,F:8,C:4,2,^30m)*{C=(D:4:4^D:4^F:4:4^F:4)}[D:0..255,F:0..255]"},
    {.Name = "Sunfire",
     .Irp = "{38k,558,msb}<1,-1|3,-1>(16,-8,D:4,F:8,~D:4,~F:8,-33)*[D:0..15,F:0..255]"},
    {.Name = "Akord",
     .Irp = "{37.0k,477,msb}<1,-1|1,-2>(18,-8,D:8,S:8,F:8,~F:8,1,-40m,(18,-5,1,-78m)*)[D:0..255,S:0..255,F:0..255]"},
    {.Name = "SIM2",
     .Irp = "{38.8k,400}<3,-3|3,-7>(6,-7,D:8,F:8,3,^115m)[D:0..255=236,F:0..255]"},

    // Kaseikyo family, 432 us: two maker bytes, then data and a check.
    {.Name = "Panasonic",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,2:8,32:8,D:8,S:8,F:8,(D^S^F):8,1,-173)*[D:0..255,S:0..255,F:0..255]",
     .PreferOver = "Kaseikyo",
     .Flipper = {FlipperForm{"Kaseikyo", KASEIKYO_ADDRESS("0x200200", "D>>4", "S", "F"), KASEIKYO_COMMAND("S", "F"),
                             "(D&15)==0"}}},
    {.Name = "Panasonic2",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,2:8,32:8,D:8,S:8,X:8,F:8,(D^S^X^F):8,1,-173)*[D:0..255,S:0..255,F:0..255,X:0..255]",
     .PreferOver = "Kaseikyo56"},
    {.Name = "Kaseikyo",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,M:8,N:8,X:4,D:4,S:8,F:8,E:4,C:4,1,-173)*"
            "{X=((M^N)::4)^(M^N),chksum=D^S^F^(E*16),C=chksum::4^chksum}"
            "[D:0..15,S:0..255,F:0..255,E:0..15,M:0..255,N:0..255]",
     .Flipper = {FlipperForm{"Kaseikyo", KASEIKYO_ADDRESS("M*256+N*65536", "D", "S", "F"),
                             KASEIKYO_COMMAND("S", "F")}}},
    {.Name = "Kaseikyo56",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,M:8,N:8,H:4,D:4,S:8,E:8,F:8,G:8,1,-173)*{H=((M^N)::4)^(M^N)}"
            "[D:0..15,S:0..255,F:0..255,G:0..255,M:0..255,N:0..255,E:0..255]"},
    {.Name = "Denon-K",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,84:8,50:8,0:4,D:4,S:4,F:12,((D*16)^S^(F*16)^(F:8:4)):8,1,-173)*"
            "[D:0..15,S:0..15,F:0..4095]",
     .PreferOver = "Kaseikyo",
     .Flipper = {FlipperForm{"Kaseikyo", "0x325400+16*D+S+((F>>10)<<24)", "F&1023"}}},
    {.Name = "Fujitsu",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,20:8,99:8,0:4,E:4,D:8,S:8,F:8,1,-110)*[D:0..255,S:0..255=D,F:0..255,E:0..15=0]",
     .PreferOver = "Kaseikyo"},
    {.Name = "Fujitsu-56",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,20:8,99:8,0:4,E:4,D:8,S:8,X:8,F:8,1,-110)*"
            "[D:0..255,S:0..255=D,F:0..255,E:0..15=0,X:0..255=0]",
     .PreferOver = "Kaseikyo56"},
    {.Name = "JVC-48",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,3:8,1:8,D:8,S:8,F:8,(D^S^F):8,1,-173)*[D:0..255,S:0..255,F:0..255]",
     .PreferOver = "Kaseikyo",
     .Flipper = {FlipperForm{"Kaseikyo", KASEIKYO_ADDRESS("0x010300", "D>>4", "S", "F"), KASEIKYO_COMMAND("S", "F"),
                             "(D&15)==2"}}},
    {.Name = "JVC-56",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,3:8,1:8,D:8,S:8,X:8,F:8,(D^S^X^F):8,1,-173)*[D:0..255,S:0..255,F:0..255,X:0..255]",
     .PreferOver = "Kaseikyo56"},
    {.Name = "Mitsubishi-K",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,35:8,203:8,X:4,D:8,S:8,F:8,T:4,1,-100)*{X=6,T=-S:4:0-S:4:4-F:4:0-F:4:4+15}"
            "[D:0..255,S:0..255,F:0..255]",
     .PreferOver = "Kaseikyo"},
    {.Name = "SharpDVD",
     .Irp = "{38k,400}<1,-1|1,-3>(8,-4,170:8,90:8,15:4,D:4,S:8,F:8,E:4,C:4,1,-48)*"
            "{C=D^S:4:0^S:4:4^F:4:0^F:4:4^E:4}[D:0..15,S:0..255,F:0..255,E:0..15=1]",
     .PreferOver = "Kaseikyo",
     .Flipper = {FlipperForm{"Kaseikyo", KASEIKYO_ADDRESS("0x5AAA00", "D", "S", "F"), KASEIKYO_COMMAND("S", "F")}}},
    {.Name = "Teac-K",
     .Irp = "{37k,432}<1,-1|1,-3>(8,-4,67:8,83:8,X:4,D:4,S:8,F:8,T:8,1,-100,(8,-8,1,-100)*)"
            "{T=D+S:4:0+S:4:4+F:4:0+F:4:4}[D:0..15,S:0..255,F:0..255,X:0..15=1]",
     .PreferOver = "Kaseikyo"},
    {.Name = "Panasonic_Old",
     .Irp = "{57.6k,833}<1,-1|1,-3>(4,-4,D:5,F:6,~D:5,~F:6,1,-44m)*[D:0..31,F:0..63]"},
    {.Name = "Emerson",
     .Irp = "{36.7k,872}<1,-1|1,-3>(4,-4,D:6,F:6,~D:6,~F:6,1,-39)*[D:0..63,F:0..63]",
     .PreferOver = "Sampo"},
    {.Name = "ScAtl-6",
     .Irp = "{57.6k,846}<1,-1|1,-3>(4,-4,D:6,F:6,~D:6,~F:6,1,-40)*[D:0..63,F:0..63]",
     .PreferOver = "Emerson",
     .CarrierMinHz = 50000,
     .CarrierMaxHz = 65000},
    {.Name = "Sampo",
     .Irp = "{38.4k,833}<1,-1|1,-3>(4,-4,D:6,F:6,S:6,~F:6,1,-39)*[D:0..63,S:0..63,F:0..63]"},

    // Sony, 600 us, mark width coding; the length tells them apart.
    {.Name = "Sony8", .Irp = "{40k,600}<1,-1|2,-1>(4,-1,F:8,^45m)+[F:0..255]"},
    {.Name = "Sony12",
     .Irp = "{40k,600}<1,-1|2,-1>(4,-1,F:7,D:5,^45m)+[D:0..31,F:0..127]",
     .Flipper = {FlipperForm{"SIRC", "D", "F"}}},
    {.Name = "Sony15",
     .Irp = "{40k,600}<1,-1|2,-1>(4,-1,F:7,D:8,^45m)+[D:0..255,F:0..127]",
     .Flipper = {FlipperForm{"SIRC15", "D", "F"}}},
    {.Name = "Sony20",
     .Irp = "{40k,600}<1,-1|2,-1>(4,-1,F:7,D:5,S:8,^45m)+[D:0..31,S:0..255,F:0..127]",
     .Flipper = {FlipperForm{"SIRC20", "D+32*S", "F"}}},

    // Leaderless pulse distance codes; Sharp and Denon send a frame and its
    // complement, and a capture may hold one half alone.
    {.Name = "Sharp",
     .Irp = "{38k,264}<1,-3|1,-7>(D:5,F:8,1:2,1,^67m,(D:5,~F:8,2:2,1,^67m,D:5,F:8,1:2,1,^67m)*)[D:0..31,F:0..255]",
     .PreferOver = "Sharp{1},Sharp{2}",
     .NeedsRepeat = true},
    {.Name = "Sharp{1}", .Irp = "{38k,264}<1,-3|1,-7>(D:5,F:8,1:2,1,-165)+[D:0..31,F:0..255]"},
    {.Name = "Sharp{2}", .Irp = "{38k,264}<1,-3|1,-7>(D:5,~F:8,2:2,1,-165)+[D:0..31,F:0..255]"},
    {.Name = "Denon",
     .Irp = "{38k,264}<1,-3|1,-7>(D:5,F:8,0:2,1,^67m,(D:5,~F:8,3:2,1,^67m,D:5,F:8,0:2,1,^67m)*)[D:0..31,F:0..255]",
     .PreferOver = "Denon{1},Denon{2}",
     .NeedsRepeat = true},
    {.Name = "Denon{1}", .Irp = "{38k,264}<1,-3|1,-7>(D:5,F:8,0:2,1,-165)+[D:0..31,F:0..255]"},
    {.Name = "Denon{2}", .Irp = "{38k,264}<1,-3|1,-7>(D:5,~F:8,3:2,1,-165)+[D:0..31,F:0..255]"},
    {.Name = "Sharp_Old",
     .Irp = "{38k,264}<1,-3|1,-7>(D:3,F:8,0:1,1,^49m,(D:3,~F:8,1:1,1,^49m,D:3,F:8,0:1,1,^49m)*)[D:0..7,F:0..255]",
     .NeedsRepeat = true},
    {.Name = "Mitsubishi", .Irp = "{32.6k,300}<1,-3|1,-7>(D:8,F:8,1,-80)+[D:0..255,F:0..255]"},
    {.Name = "Thomson", .Irp = "{33k,500}<1,-4|1,-9>(D:4,T:1,D:1:4,F:6,1,^80m)+[D:0..31,F:0..63,T:0..1=0]"},
    {.Name = "Akai", .Irp = "{38k,289}<1,-2.6|1,-6.3>(D:3,F:7,1,^25.3m)+[D:0..7,F:0..127]"},
    {.Name = "Matsui", .Irp = "{38k,525}<1,-1|1,-3>(D:3,F:7,1,^30.5m)+[D:0..7,F:0..127]"},
    {.Name = "RECS80",
     .Irp = "{38k,158,msb}<1,-31|1,-47>(1:1,T:1,D:3,F:6,1,-45m)+[D:0..7,F:0..63,T:0..1=0]",
     .PreferOver = "Velleman"},
    {.Name = "Velleman", .Irp = "{38k,1,msb}<700,-5060|700,-7590>(1:1,T:1,D:3,F:6,700,-55m)+[D:0..7,F:0..63,T:0..1=0]"},
    {.Name = "Lumagen",
     .Irp = "{38.4k,416,msb}<1,-6|1,-12>(D:4,C:1,F:7,1,-26)+{C=(#F+1)&1}[D:0..15,F:0..127]"},
    {.Name = "GXB",
     .Irp = "{38.3k,520,msb}<1,-3|3,-1>(1,-1,D:4,F:8,P:1,1,^100m)+{P=1-#F%2}[D:0..15,F:0..255]"},
    {.Name = "Viewstar", .Irp = "{50.5k,337}<1,-8|1,-5>(~F:5,1,-17)+[F:0..31]"},
    {.Name = "PaceMSS",
     .Irp = "{38k,630,msb}<1,-7|1,-11>(1,-5,1,-5,T:1,D:1,F:8,1,^120m)+[D:0..1,F:0..255,T:0..1=0]"},
    {.Name = "F12",
     .Irp = "{37.9k,422}<1,-3|3,-1>((D:3,S:1,F:8,-80)2)+[D:0..7,S:0..1,F:0..255]"},
    // One F12 frame alone.
    {.Name = "F12", .Irp = "{37.9k,422}<1,-3|3,-1>(D:3,S:1,F:8,-80)+[D:0..7,S:0..1,F:0..255]", .DecodeOnly = true},
    {.Name = "Bryston", .Irp = "{38.0k,315}<1,-6|6,-1>(D:10,F:8,-18m)+[D:0..1023,F:0..255]"},
    {.Name = "RCA",
     .Irp = "{58k,460,msb}<1,-2|1,-4>(8,-8,D:4,F:8,~D:4,~F:8,1,-16)+[D:0..15,F:0..255]",
     .Flipper = {FlipperForm{"RCA", "D:-4", "F:-8"}}},
    {.Name = "RCA-38",
     .Irp = "{38.7k,460,msb}<1,-2|1,-4>(8,-8,D:4,F:8,~D:4,~F:8,1,-16)+[D:0..15,F:0..255]",
     .PreferOver = "RCA",
     .CarrierMinHz = 33000,
     .CarrierMaxHz = 45000,
     .Flipper = {FlipperForm{"RCA", "D:-4", "F:-8"}}},
    {.Name = "Dish_Network", .Irp = "{57.6k,406}<1,-7|1,-4>(1,-15,(F:-6,S:5,D:5,1,-15)+)[F:0..63,S:0..31,D:0..31]"},
    // Dish remotes that send the leader before every frame.
    {.Name = "Dish_Network",
     .Irp = "{57.6k,406}<1,-7|1,-4>(1,-15,F:-6,S:5,D:5,1,-15)+[F:0..63,S:0..31,D:0..31]",
     .DecodeOnly = true},
    {.Name = "Dishplayer", .Irp = "{38.4k,535,msb}<1,-5|1,-3>(1,-11,(F:6,S:5,D:2,1,-11)+)[F:0..63,S:0..31,D:0..3]"},
    {.Name = "DirecTV",
     .Irp = "{38k,600,msb}<1,-1|1,-2|2,-1|2,-2>([10][5],-2,D:4,F:8,C:4,1,-50)+"
            "{C=7*(F:2:6)+5*(F:2:4)+3*(F:2:2)+(F:2)}[D:0..15,F:0..255]"},

    // Nokia: four-level pulse position, two bits a symbol.
    {.Name = "Nokia32",
     .Irp = "{36k,1p,msb}<6,-10|6,-16|6,-22|6,-28>(15,-10,D:8,S:8,T:1,X:7,F:8,6,^100m)+"
            "[D:0..255,S:0..255,F:0..255,T:0..1=0,X:0..127]"},
    {.Name = "Nokia",
     .Irp = "{36k,1p,msb}<6,-10|6,-16|6,-22|6,-28>(15,-10,D:8,S:8,F:8,6,^100m)+[D:0..255,S:0..255,F:0..255]"},
    {.Name = "Nokia12",
     .Irp = "{36k,1p,msb}<6,-10|6,-16|6,-22|6,-28>(15,-10,D:4,F:8,6,^100m)+[D:0..15,F:0..255]"},

    // XMP: a nibble a symbol; the toggle T is 0 in the first frame, 8 after.
    {.Name = "XMP",
     .Irp = "{38k,136,msb}<210u,-760u|210u,-896u|210u,-1032u|210u,-1168u|210u,-1304u|210u,-1449u|210u,-1576u|"
            "210u,-1712u|210u,-1848u|210u,-1984u|210u,-2120u|210u,-2256u|210u,-2392u|210u,-2528u|210u,-2664u|"
            "210u,-2800u>([T=0][T=8],S:4:4,C1:4,S:4,15:4,OEM:8,D:8,210u,-13.8m,S:4:4,C2:4,T:4,S:4,F:16,210u,-80.4m)+"
            "{C1=-(S+S::4+15+OEM+OEM::4+D+D::4),C2=-(S+S::4+T+F+F::4+F::8+F::12)}"
            "[D:0..255,S:0..255,F:0..65535,OEM:0..255=68]"},
    {.Name = "XMP-1",
     .Irp = "{38k,136,msb}<210u,-760u|210u,-896u|210u,-1032u|210u,-1168u|210u,-1304u|210u,-1449u|210u,-1576u|"
            "210u,-1712u|210u,-1848u|210u,-1984u|210u,-2120u|210u,-2256u|210u,-2392u|210u,-2528u|210u,-2664u|"
            "210u,-2800u>([T=0][T=8],S:4:4,C1:4,S:4,15:4,OEM:8,D:8,210u,-13.8m,S:4:4,C2:4,T:4,S:4,(F*256):16,210u,"
            "-80.4m)+{C1=-(S+S::4+15+OEM+OEM::4+D+D::4),C2=-(S+S::4+T+256*F+16*F+F+F::4)}"
            "[D:0..255,S:0..255,F:0..255,OEM:0..255=68]",
     .PreferOver = "XMP"},

    // Bi-phase: the Philips RC5 family at 889 us, RC6 at 444 us.
    {.Name = "RC5",
     .Irp = "{36k,msb,889}<1,-1|-1,1>(1,~F:1:6,T:1,D:5,F:6,^114m)+[D:0..31,F:0..127,T:0..1=0]",
     .Flipper = {FlipperForm{"RC5", "D", "F", "F<64"}, FlipperForm{"RC5X", "D", "F-64", "F>=64"}}},
    {.Name = "RC5x",
     .Irp = "{36k,msb,889}<1,-1|-1,1>(1,~S:1:6,T:1,D:5,-4,S:6,F:6,^114m)+[D:0..31,S:0..127,F:0..63,T:0..1=0]"},
    {.Name = "StreamZap",
     .Irp = "{36k,msb,889}<1,-1|-1,1>(1,~F:1:6,T:1,D:6,F:6,^114m)+[D:0..63,F:0..127,T:0..1=0]"},
    {.Name = "RC6",
     .Irp = "{36k,444,msb}<-1,1|1,-1>(6,-2,1:1,0:3,<-2,2|2,-2>(T:1),D:8,F:8,^107m)+[D:0..255,F:0..255,T:0..1=0]",
     .PreferOver = "RC6-M-16",
     .Flipper = {FlipperForm{"RC6", "D", "F"}}},
    {.Name = "RC6-6-20",
     .Irp = "{36k,444,msb}<-1,1|1,-1>(6,-2,1:1,6:3,<-2,2|2,-2>(T:1),D:8,S:4,F:8,-100m)+"
            "[D:0..255,S:0..15,F:0..255,T:0..1=0]"},
    {.Name = "Replay",
     .Irp = "{36k,444,msb}<-1,1|1,-1>(6,-2,1:1,6:3,<-2,2|2,-2>(T:1),D:8,S:8,F:8,-100m)+"
            "[D:0..255,S:0..255,F:0..255,T:0..1=0]",
     .PreferOver = "RC6-M-24"},
    {.Name = "MCE",
     .Irp = "{36k,444,msb}<-1,1|1,-1>(6,-2,1:1,6:3,-2,2,OEM1:8,S:8,T:1,D:7,F:8,^107m)+{OEM1=128}"
            "[D:0..127,S:0..255,F:0..255,T:0..1=0]",
     .PreferOver = "RC6-M-32"},
    {.Name = "RC6-M-16",
     .Irp = "{36k,444,msb}<-1,1|1,-1>(6,-2,1:1,M:3,<-2,2|2,-2>(T:1),D:8,F:8,^107m)+"
            "[D:0..255,F:0..255,M:0..7,T:0..1=0]"},
    {.Name = "RC6-M-24",
     .Irp = "{36k,444,msb}<-1,1|1,-1>(6,-2,1:1,M:3,<-2,2|2,-2>(T:1),D:8,S:8,F:8,^105m)+"
            "[D:0..255,S:0..255,F:0..255,M:0..7,T:0..1=0]"},
    {.Name = "RC6-M-28",
     .Irp = "{36k,444,msb}<-1,1|1,-1>(6,-2,1:1,M:3,<-2,2|2,-2>(T:1),D:8,S:12,F:8,-100m)+"
            "[D:0..255,S:0..4095,F:0..255,M:0..7,T:0..1=0]"},
    {.Name = "RC6-M-32",
     .Irp = "{36k,444,msb}<-1,1|1,-1>(6,-2,1:1,M:3,<-2,2|2,-2>(T:1),OEM1:8,OEM2:8,D:8,F:8,^107m)+"
            "[D:0..255,F:0..255,OEM1:0..255,OEM2:0..255,M:0..7,T:0..1=0]"},
    // Blaupunkt's body splits as the public LIRC database's decodes read it,
    // F seven bits and D two (the public IRP list writes F:6,D:3): all 1,158
    // of its Blaupunkt codes agree with this split, the same bits sent.
    {.Name = "Blaupunkt",
     .Irp = "{30.3k,512}<-1,1|1,-1>(1,-5,1023:10,-44,(1,-5,1:1,F:7,D:2,-236)+,1,-5,1023:10,-44)[D:0..3,F:0..127]",
     .PreferOver = "Blaupunkt{body}"},
    // The prefix alone; a body of all ones (D=3 F=127) reads the same, and
    // the public decoders name it the prefix.
    {.Name = "Blaupunkt{prefix}",
     .Irp = "{30.3k,512}<-1,1|1,-1>(1,-5,1023:10,-44)+",
     .PreferOver = "Blaupunkt{body},Blaupunkt"},
    {.Name = "Blaupunkt{body}", .Irp = "{30.3k,512}<-1,1|1,-1>(1,-5,1:1,F:7,D:2,-236)+[D:0..3,F:0..127]"},
    {.Name = "NRC17",
     .Irp = "{38k,500}<-1,1|1,-1>(1,-5,1:1,254:8,255:8,-28,(1,-5,1:1,F:8,D:8,-220)+,1,-5,1:1,254:8,255:8,-200)"
            "[D:0..255,F:0..255]",
     .PreferOver = "NRC17{body}"},
    {.Name = "NRC17{body}", .Irp = "{38k,500}<-1,1|1,-1>(1,-5,1:1,F:8,D:8,-220)+[D:0..255,F:0..255]"},
    {.Name = "NRC16",
     .Irp = "{38k,500}<-1,1|1,-1>(1,-5,1:1,254:8,127:7,-15m,(1,-5,1:1,F:8,D:7,-110m)+,1,-5,1:1,254:8,127:7,-15m)"
            "[D:0..127,F:0..255]"},
    // The two Grundig16 forms differ in the carrier alone. A frame is
    // Grundig16 only on its own carrier; the public LIRC database's Grundig
    // remotes (38 kHz, LIRC's carrier for a remote that states none) read as
    // Grundig16-30, as its decodes name them.
    {.Name = "Grundig16",
     .Irp = "{35.7k,578,msb}<-4,2|-3,1,-1,1|-2,1,-2,1|-1,1,-3,1>(806u,-2960u,1346u,T:1,F:8,D:7,-100)+"
            "[D:0..127,F:0..255,T:0..1=0]",
     .PreferOver = "Grundig16-30",
     .CarrierMinHz = 34000,
     .CarrierMaxHz = 37400},
    {.Name = "Grundig16-30",
     .Irp = "{30.3k,578,msb}<-4,2|-3,1,-1,1|-2,1,-2,1|-1,1,-3,1>(806u,-2960u,1346u,T:1,F:8,D:7,-100)+"
            "[D:0..127,F:0..255,T:0..1=0]"},
    // Sejin-1: two bits a symbol, a mark in one of four places of a
    // four-unit slot; the checksum is the sum of the nibbles before it. The
    // bytes after D are S and F in that order, as the public LIRC database's
    // decodes name them (the public IRP list names the same bytes F, S).
    {.Name = "Sejin-1-38",
     .Irp = "{38.8k,310,msb}<1,-3|-1,1,-2|-2,1,-1|-3,1>(3,3:2,D:8,S:8,F:8,E:4,C:4,-77)*"
            "{C=D:4+D:4:4+F:4+F:4:4+S:4+S:4:4+E}[D:0..255,S:0..255,F:0..255,E:0..15=0]"},
    {.Name = "Sejin-1-56",
     .Irp = "{56.3k,310,msb}<1,-3|-1,1,-2|-2,1,-1|-3,1>(3,3:2,D:8,S:8,F:8,E:4,C:4,-77)*"
            "{C=D:4+D:4:4+F:4+F:4:4+S:4+S:4:4+E}[D:0..255,S:0..255,F:0..255,E:0..15=0]",
     .PreferOver = "Sejin-1-38",
     .CarrierMinHz = 50000,
     .CarrierMaxHz = 60000},
    {.Name = "Metz19",
     .Irp = "{37.9k,106,msb}<4,-9|4,-16>(8,-22,T:1,D:3,~D:3,F:6,~F:6,4,-125m)+[D:0..7,F:0..63,T:0..1=0]"},
    {.Name = "TDC-38", .Irp = "{38k,315,msb}<-1,1|1,-1>(1,-1,D:5,S:5,F:7,-89m)+[D:0..31,S:0..31,F:0..127]"},
    {.Name = "TDC-56", .Irp = "{56.3k,213,msb}<-1,1|1,-1>(1,-1,D:5,S:5,F:7,-89m)+[D:0..31,S:0..31,F:0..127]"},
    {.Name = "AdNotam", .Irp = "{35.7k,895,msb}<1,-1|-1,1>(1,-2,1,D:6,F:6,^114m)+[D:0..63,F:0..63]"},
    {.Name = "Somfy",
     .Irp = "{35.7k}<308,-881|669,-520>(2072,-484,F:2,D:3,C:4,-2300)+{C=F*4+D+3}[F:0..3,D:0..7]"},

    // The Flipper's own forms, its address A and command C as its files hold them.
    {.Name = "NEC",
     .Irp = "{38k,1}<560,-560|560,-1690>(9000,-4500,A:8,~A:8,C:8,~C:8,560,^110m,(9000,-2250,560,^110m)*)"
            "[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "NECext",
     .Irp = "{38k,1}<560,-560|560,-1690>(9000,-4500,A:16,C:16,560,^110m,(9000,-2250,560,^110m)*)"
            "[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "NEC42",
     .Irp = "{38k,1}<560,-560|560,-1690>(9000,-4500,A:13,~A:13,C:8,~C:8,560,^110m,(9000,-2250,560,^110m)*)"
            "[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "NEC42ext",
     .Irp = "{38k,1}<560,-560|560,-1690>(9000,-4500,A:26,C:16,560,^110m,(9000,-2250,560,^110m)*)"
            "[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "Samsung32",
     .Irp = "{38k,1}<550,-550|550,-1650>(4500,-4500,A:8,A:8,C:8,~C:8,550,-46m,(4500,-4500,550,-1650,550,-97m)*)"
            "[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "SIRC",
     .Irp = "{40k,1}<600,-600|1200,-600>(2400,-600,C:7,A:5,^45m)*[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "SIRC15",
     .Irp = "{40k,1}<600,-600|1200,-600>(2400,-600,C:7,A:8,^45m)*[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "SIRC20",
     .Irp = "{40k,1}<600,-600|1200,-600>(2400,-600,C:7,A:13,^45m)*[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    // The Flipper's Kaseikyo: the last byte is the XOR of the three before it.
    {.Name = "Kaseikyo",
     .Irp = "{38k,432}<1,-1|1,-3>(8,-4,A:16:8,X:4,A:4:4,A:4,C:4,C:6:4,A:2:24,K:8,1,-130m)*"
            "{X=(A:4:8)^(A:4:12)^(A:4:16)^(A:4:20),K=(X+16*A:4:4)^(A:4+16*C:4)^(C:6:4+64*A:2:24)}"
            "[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    // RC5 and RC5X differ in the second start bit only; after the last mark
    // the Flipper is silent 27 ms and then half a bit.
    {.Name = "RC5",
     .Irp = "{36k,1,msb}<888,-888|-888,888>(888,1:1,0:1,A:5,C:6,-G)*{G=27000+888*(C&1)}"
            "[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "RC5X",
     .Irp = "{36k,1,msb}<888,-888|-888,888>(888,0:1,0:1,A:5,C:6,-G)*{G=27000+888*(C&1)}"
            "[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "RC6",
     .Irp = "{36k,1,msb}<-444,444|444,-444>(2666,-889,1:1,0:3,<-888,888|888,-888>(0:1),A:8,C:8,-G)*"
            "{G=27000-444*(C&1)}[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "RCA",
     .Irp = "{38k,1}<500,-1000|500,-2000>(4000,-4000,A:4,C:8,~A:4,~C:8,500,-8m)*[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
    {.Name = "Pioneer",
     .Irp = "{40k,1}<500,-500|500,-1500>(8500,-4225,A:8,~A:8,C:8,~C:8,0:1,-26m)*[A:0..4294967295,C:0..4294967295]",
     .Hidden = true},
};

}  // namespace

// Gives all rows, the Hidden and DecodeOnly ones included, so a caller that offers names to a user
// has to filter them as ProtocolList does. The array lives for the whole run and the text in its
// rows is string literals, so pointers to rows and views of their text can be kept without
// copying.
std::span<const ProtocolRow> ProtocolRows() { return kRows; }

// Matches the name exactly, case included: "RC5X" finds a hidden row, while the public RC5x is a
// different form. Each Protocol named in a FlipperForm of the table needs a hidden row spelled the
// same way, or the lookup gives nullptr. A and C in these rows range over a full 32 bits, but the
// bitfields send only the bits they name: SIRC sends seven bits of C and five of A, so C=130 goes
// out as 2.
const ProtocolRow* FlipperRow(std::string_view flipperProtocol)
{
    // The Hidden test is needed because names are shared: three public rows called NEC stand
    // before the hidden one, and RC5, RC6, RCA, Kaseikyo and Pioneer also have public rows. By
    // name alone the search would stop at a public row, whose parameters are not the A and C that
    // a caller of this function fills in. No two hidden rows share a name, so the first match is
    // the only one.
    const auto row = std::ranges::find_if(
        kRows, [&](const ProtocolRow& r) { return r.Hidden && r.Name == flipperProtocol; });
    // The search gives the end of the array when nothing fits, and that must not be dereferenced.
    // A match becomes a pointer into kRows, which the table owns and the caller must not free.
    return row == std::end(kRows) ? nullptr : &*row;
}

}  // namespace qmx5
