#include "link/port_choices.h"

#include <algorithm>
#include <filesystem>

namespace qmx5 {

namespace {

const std::string kSeparator = " — ";

}  // namespace

std::vector<PortChoice> PortChoices(const std::vector<PortChoice>& present, const std::string& byIdFolder,
                                    const std::string& current)
{
    std::vector<PortChoice> choices;
    const auto add = [&choices](const PortChoice& choice) {
        const bool known = std::any_of(choices.begin(), choices.end(),
                                       [&choice](const PortChoice& c) { return c.Path == choice.Path; });
        if (!choice.Path.empty() && !known)
            choices.push_back(choice);
    };
    for (const PortChoice& choice : present)
        add(choice);
    std::vector<std::string> links;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(byIdFolder, ec))
        links.push_back(entry.path().string());
    std::sort(links.begin(), links.end());
    for (const std::string& link : links)
        add({link, ""});
    add({current, ""});
    return choices;
}

std::string FirstSerialPort(const std::vector<std::string>& present, const std::string& byIdFolder)
{
    std::vector<std::string> links;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(byIdFolder, ec))
        links.push_back(entry.path().string());
    std::sort(links.begin(), links.end());
    // A device with a stable name is a plugged-in (USB) one, more likely the
    // board than a built-in port such as ttyS0.
    for (const std::string& device : present) {
        for (const std::string& link : links) {
            std::error_code same;
            if (std::filesystem::equivalent(link, device, same))
                return link;
        }
    }
    if (!links.empty())
        return links.front();
    return present.empty() ? std::string() : present.front();
}

std::string PortChoiceText(const PortChoice& choice)
{
    return choice.Description.empty() ? choice.Path : choice.Path + kSeparator + choice.Description;
}

std::string PortPathOfText(const std::string& text)
{
    return text.substr(0, text.find(kSeparator));
}

}  // namespace qmx5
