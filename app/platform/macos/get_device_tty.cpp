#include "platform/macos/get_device_tty.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <functional>
#include <variant>
#include <vector>

namespace qorvin {

namespace {

// A flat element tree: enough of a DOM for "text content" and "next sibling element". Built
// and walked without recursion, so deeply nested input cannot exhaust the stack.
struct PropertyListTree {
    struct Element {
        QString name;
        // Children in order: a text run or the index of a child element.
        std::vector<std::variant<QString, int>> children;
    };
    // In document order of their start tags.
    std::vector<Element> elements;

    QString textContent(int element) const {
        QString text;
        std::vector<std::pair<int, std::size_t>> stack{{element, 0}};
        while (!stack.empty()) {
            auto &[current, next] = stack.back();
            const auto &children = elements[static_cast<std::size_t>(current)].children;
            if (next == children.size()) {
                stack.pop_back();
                continue;
            }
            const auto &child = children[next++];
            if (const auto *run = std::get_if<QString>(&child))
                text += *run;
            else
                stack.emplace_back(std::get<int>(child), 0);
        }
        return text;
    }
};

struct KeyPosition {
    int parent;
    std::size_t childIndex;
};

PropertyListTree parse(const QString &xml, std::vector<KeyPosition> &ttyKeys) {
    PropertyListTree tree;
    std::vector<int> open;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const int index = static_cast<int>(tree.elements.size());
            if (!open.empty()) {
                auto &children = tree.elements[static_cast<std::size_t>(open.back())].children;
                if (reader.name() == QLatin1String("key"))
                    ttyKeys.push_back({open.back(), children.size()});
                children.emplace_back(index);
            }
            tree.elements.push_back({reader.name().toString(), {}});
            open.push_back(index);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text and CDATA alike; standard entities arrive decoded.
            if (!open.empty())
                tree.elements[static_cast<std::size_t>(open.back())].children.emplace_back(
                    reader.text().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw PropertyListError(reader.errorString().toStdString());
    return tree;
}

// The accepted values in document order, at most `limit` of them.
QStringList ttyValues(const QString &xml, const std::function<bool(const QString &)> &accept,
                      qsizetype limit) {
    QStringList values;
    if (xml.isEmpty())
        return values;
    std::vector<KeyPosition> keys;
    const PropertyListTree tree = parse(xml, keys);
    for (const auto &[parent, childIndex] : keys) {
        const auto &siblings = tree.elements[static_cast<std::size_t>(parent)].children;
        const int key = std::get<int>(siblings[childIndex]);
        if (tree.textContent(key) != QLatin1String("IOTTYDevice"))
            continue;
        const int *value = nullptr;
        for (std::size_t i = childIndex + 1; i < siblings.size() && !value; ++i)
            value = std::get_if<int>(&siblings[i]);
        if (!value ||
            tree.elements[static_cast<std::size_t>(*value)].name != QLatin1String("string"))
            continue;
        const QString text = tree.textContent(*value);
        if (!accept(text))
            continue;
        values << text;
        if (values.size() == limit)
            break;
    }
    return values;
}

bool anyValue(const QString &) {
    return true;
}

bool numericModem(const QString &text) {
    // ASCII digits over the whole text: a trailing line break does not pass.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("usbmodem[0-9]+")));
    return pattern.match(text).hasMatch();
}

} // namespace

QString getDeviceTty(const QString &xml) {
    return ttyValues(xml, anyValue, 1).value(0);
}

QString getNumericModemTty(const QString &xml) {
    return ttyValues(xml, numericModem, 1).value(0);
}

QStringList getDeviceTtys(const QString &xml) {
    return ttyValues(xml, anyValue, -1);
}

QStringList getNumericModemTtys(const QString &xml) {
    return ttyValues(xml, numericModem, -1);
}

} // namespace qorvin
