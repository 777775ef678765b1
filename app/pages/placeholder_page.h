#pragma once

#include <QWidget>

#include <functional>

namespace qorvin {

// Stands in for a page whose feature is not available yet.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    // `title` is asked again whenever the language changes.
    explicit PlaceholderPage(std::function<QString()> title, QWidget *parent = nullptr);
};

// What the router shows for a location that matches no route.
class RouteErrorPage : public QWidget {
    Q_OBJECT
public:
    explicit RouteErrorPage(const QString &location, QWidget *parent = nullptr);
};

} // namespace qorvin
