#include "programming/rom_image.h"

#include <optional>

#include "programming/rom_file.h"

namespace qmx5 {
namespace {

// Longer than any record (a byte count of 255 gives 514 characters), short
// enough that a wrongly chosen binary file is refused without reading it all.
constexpr std::size_t kMaxLineLength = 1024;
constexpr std::uint64_t kAddressLimit = std::uint64_t{1} << 32;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

enum class LineRead { Line, End, TooLong };

// One line without its LF; a CR before it and trailing blanks are dropped,
// so CR LF and LF files read alike.
LineRead ReadLine(std::streambuf& in, std::string& line)
{
    line.clear();
    bool any = false;
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() == kMaxLineLength)
            return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return any ? LineRead::Line : LineRead::End;
}

struct SRecord {
    int type = 0;
    std::uint32_t address = 0;
    std::vector<std::uint8_t> data;
};

// Checks one record completely before any of it is used: the form, the byte
// count against the length, and the checksum (the ones' complement of the
// sum of count, address and data bytes).
std::optional<std::string_view> ParseRecord(const std::string& line, SRecord& record)
{
    if (line.size() < 4 || line[0] != 'S' || line[1] < '0' || line[1] > '9')
        return "not an S-record";
    for (std::size_t i = 2; i < line.size(); ++i) {
        if (!IsHexDigit(line[i]))
            return "not a hex digit";
    }
    const std::uint32_t count = HexToInt(std::string_view(line).substr(2, 2));
    if (line.size() != 4 + 2 * count)
        return "length does not match the byte count";
    std::vector<std::uint8_t> bytes(count);
    unsigned sum = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(HexToInt(std::string_view(line).substr(4 + 2 * i, 2)));
        sum += bytes[i];
    }
    if ((sum & 0xFF) != 0xFF)
        return "checksum does not match";
    record.type = line[1] - '0';
    record.data.clear();
    record.address = 0;
    if (record.type == 4)
        return "unknown record type S4";
    // S1 to S3 carry an address of 2 to 4 bytes, the counts S5 and S6 one of 2 and 3.
    const std::uint32_t addressLength = record.type <= 3 ? static_cast<std::uint32_t>(record.type) + 1
                                      : record.type <= 6 ? static_cast<std::uint32_t>(record.type) - 3
                                                         : 0;
    if (addressLength == 0)
        return std::nullopt;
    if (count < addressLength + 1)
        return "byte count too small for the address";
    for (std::uint32_t i = 0; i < addressLength; ++i)
        record.address = (record.address << 8) | bytes[i];
    record.data.assign(bytes.begin() + addressLength, bytes.end() - 1);
    return std::nullopt;
}

// Lays bytes out in blocks: the fill position moves with the address `p`; a
// full block starts the next one at once, and a jump over whole blocks makes
// no block for them.
class BlockWriter {
public:
    explicit BlockWriter(RomImage& image) : image_(image) { StartBlock(0); }

    std::uint64_t Position() const { return p_; }

    // Fills with 0xFF up to `address`; a block filled on the way is followed
    // by the block holding `address`.
    bool AdvanceTo(std::uint64_t address)
    {
        while (p_ != address) {
            if (Put(kRomFill) && !StartBlock(address & ~std::uint64_t{kRomBlockSize - 1}))
                return false;
        }
        return true;
    }

    bool PutData(std::uint8_t byte) { return !Put(byte) || StartBlock(p_); }

    // Completes the block in progress with 0xFF.
    void Finish()
    {
        while (fill_ < kRomBlockSize)
            Put(kRomFill);
    }

private:
    // Puts one byte at the fill position; true when that filled the block.
    bool Put(std::uint8_t byte)
    {
        image_.blocks.back().data[fill_++] = byte;
        ++p_;
        return fill_ == kRomBlockSize;
    }

    bool StartBlock(std::uint64_t address)
    {
        if (image_.blocks.size() == kRomMaxBlocks)
            return false;
        image_.blocks.push_back(RomBlock{static_cast<std::uint32_t>(address), {}});
        fill_ = 0;
        p_ = address;
        return true;
    }

    RomImage& image_;
    std::size_t fill_ = 0;
    std::uint64_t p_ = 0;
};

}  // namespace

std::uint32_t HexToInt(std::string_view chars)
{
    std::uint32_t value = 0;
    for (const char c : chars) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        value = (value << 4) + digit;
    }
    return value;
}

RomLoadResult ReadRomImage(std::istream& in, const std::string& path, RomImage& image)
{
    image.blocks.clear();
    BlockWriter writer(image);
    std::size_t lineNumber = 0;
    bool anyData = false;
    auto refuse = [&](std::string_view reason) {
        image.blocks.clear();
        return RomLoadResult{false, BadFileText(path, lineNumber, reason)};
    };

    std::string line;
    SRecord record;
    std::uint32_t dataRecords = 0;
    bool ended = false;
    while (!ended) {
        const LineRead read = ReadLine(*in.rdbuf(), line);
        if (read == LineRead::End)
            break;
        ++lineNumber;
        if (read == LineRead::TooLong)
            return refuse("line too long");
        if (line.empty())
            continue;
        if (const auto reason = ParseRecord(line, record))
            return refuse(*reason);
        if (record.type == 0)
            continue;
        // A count record that matches ends the image as an end record does;
        // one that does not tells of records lost on the way.
        if (record.type == 5 || record.type == 6) {
            if (record.address != dataRecords)
                return refuse("the count record says " + std::to_string(record.address) + " data records, the file has "
                              + std::to_string(dataRecords));
            ended = true;
            continue;
        }
        if (record.type >= 7) {
            ended = true;
            continue;
        }
        ++dataRecords;
        // Going backwards would send a block twice, the later one overwriting
        // the earlier data with fill.
        if (record.address < writer.Position())
            return refuse("address goes backwards");
        if (record.address + record.data.size() >= kAddressLimit)
            return refuse("data beyond the 32-bit address range");
        if (!writer.AdvanceTo(record.address))
            return refuse("image over 4096 blocks");
        for (const std::uint8_t byte : record.data) {
            if (!writer.PutData(byte))
                return refuse("image over 4096 blocks");
        }
        anyData = anyData || !record.data.empty();
    }
    if (!anyData)
        return refuse("no data records");
    // A file cut after a whole record reads as a shorter image; only the
    // missing end record tells.
    if (!ended) {
        lineNumber = 0;
        return refuse("no end record (S5 to S9)");
    }
    writer.Finish();
    return {true, {}};
}

RomLoadResult LoadRomImage(const std::string& path, RomImage& image, const Clock& clock,
                           const std::function<void()>& waitBeforeRetry, std::uint32_t retryMs)
{
    image.blocks.clear();
    if (path.empty())
        return {false, {}};
    if (!CheckFileExists(path))
        return {false, NotFoundText(path)};
    std::ifstream file = OpenFileRetry(path, clock, waitBeforeRetry, retryMs);
    if (!file.is_open())
        return {false, CantOpenText(path), true};
    return ReadRomImage(file, path, image);
}

}  // namespace qmx5
