/*
 * Pins the exact output of the two search parameter structs and of gqlNullable, which turns one
 * optional string into a GraphQL value. The checks start with the quoting of a single value and go
 * on to whole queries, where the position of a line matters. Equality, hash, plain text and JSON
 * are then held to the same fields, so adding or moving a field changes the numbers expected here.
 */
#include "fhir/repositories/search_parameters/device_search_parameters.h"
#include "fhir/repositories/search_parameters/gql_nullable.h"
#include "fhir/repositories/search_parameters/practitioner_role_search_parameters.h"

#include <QJsonValue>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

// An unset value becomes the bare word null, while an empty string stays a quoted empty string.
// Control characters without a short escape take four lower-case hex digits, and dollar signs,
// braces and accented letters pass unchanged.
TEST(GqlNullable, EscapesEverythingThatCouldEndTheStringLiteral) {
    const struct {
        std::optional<QString> value;
        QString expected;
    } cases[] = {
        {std::nullopt, QStringLiteral("null")},
        {QStringLiteral(""), QStringLiteral("\"\"")},
        {QStringLiteral("plain"), QStringLiteral("\"plain\"")},
        {QStringLiteral("a\"b"), QStringLiteral("\"a\\\"b\"")},
        {QStringLiteral("a\\b"), QStringLiteral("\"a\\\\b\"")},
        {QStringLiteral("l1\nl2\r\t"), QStringLiteral("\"l1\\nl2\\r\\t\"")},
        {QStringLiteral("\b\f"), QStringLiteral("\"\\b\\f\"")},
        {QString(QChar(0x01)) + QChar(0x1f), QStringLiteral("\"\\u0001\\u001f\"")},
        {QStringLiteral("$x {y} üñ"), QStringLiteral("\"$x {y} üñ\"")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gqlNullable(c.value), c.expected) << c.expected.toStdString();
}

TEST(SearchParameters, RenderOneLinePerFieldWithTheSetFieldInItsPlace) {
    const QString device =
        DeviceSearchParameters{.identifier = QStringLiteral("CPU-1")}.toGraphqlQuery();
    // Each of the 31 fields ends in one line feed whether set or not: 20 unset fields come first,
    // then identifier with its own feed and 10 more unset ones, which makes 11.
    EXPECT_EQ(device,
              QString(20, u'\n') + QStringLiteral("identifier: \"CPU-1\"") + QString(11, u'\n'));
    const QString role =
        PractitionerRoleSearchParameters{.practitioner = QStringLiteral("Practitioner/7")}
            .toGraphqlQuery();
    EXPECT_EQ(role, QString(27, u'\n') + QStringLiteral("practitioner: \"Practitioner/7\"") +
                        QString(5, u'\n'));
}

TEST(SearchParameters, BlankAndEmptyFieldsRenderOnlyLineFeeds) {
    EXPECT_EQ(DeviceSearchParameters{}.toGraphqlQuery(), QString(31, u'\n'));
    EXPECT_EQ(PractitionerRoleSearchParameters{}.toGraphqlQuery(), QString(32, u'\n'));
    // A set but empty field gives the same text as an unset one, so it adds no quotes to the
    // query.
    EXPECT_EQ(DeviceSearchParameters{.identifier = QString()}.toGraphqlQuery(), QString(31, u'\n'));
}

TEST(SearchParameters, EqualityAndHashFollowEveryField) {
    const DeviceSearchParameters a{.identifier = QStringLiteral("X")};
    const DeviceSearchParameters b{.identifier = QStringLiteral("X")};
    const DeviceSearchParameters c{.identifier = QStringLiteral("Y")};
    // Same text as a, but in another field, so a hash of the values without their position would
    // fail below.
    const DeviceSearchParameters d{.cid = QStringLiteral("X")};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
    EXPECT_NE(a, d);
    EXPECT_NE(qHash(a), qHash(d));
    // The type takes part in the hash, so equal field texts of the two types do not collide.
    EXPECT_NE(qHash(DeviceSearchParameters{}), qHash(PractitionerRoleSearchParameters{}));
}

TEST(SearchParameters, TextAndJsonFormsListEveryFieldInOrder) {
    const DeviceSearchParameters device{.identifier = QStringLiteral("X")};
    const QString text = device.toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("DeviceSearchParameters(cid: null, ")));
    EXPECT_TRUE(text.contains(QStringLiteral(", identifier: X, location: null")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("url: null)")));

    const QJsonObject json = device.toJson();
    EXPECT_EQ(json.size(), 31);
    // Unset fields stay in the object as JSON null: 31 keys less the one set leaves 30.
    int nulls = 0;
    for (const QJsonValue &value : json)
        nulls += value.isNull();
    EXPECT_EQ(nulls, 30);
    EXPECT_EQ(json.value(QStringLiteral("identifier")).toString(), QStringLiteral("X"));

    EXPECT_EQ(PractitionerRoleSearchParameters{}.toJson().size(), 32);
    EXPECT_TRUE(PractitionerRoleSearchParameters{}.toString().startsWith(
        QStringLiteral("PractitionerRoleSearchParameters(cid: null")));
}

} // namespace
} // namespace qorvin
