#pragma once

#include "fhir/repositories/fhir_search_cursor.h"
#include "fhir/repositories/search_parameters/device_search_parameters.h"
#include "fhir/repositories/stream_update.h"
#include "fhir/resources/device.h"

#include <QCoroTask>
#include <QObject>

namespace qorvin {

class GraphQlClient;

// A broadcast stream of device update batches: a batch reaches the listeners connected when it
// is published; nothing is replayed.
class DeviceUpdateStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isClosed() const { return closed_; }
    void close() { closed_ = true; }
    void publish(const QList<StreamUpdate<Device>> &batch) {
        if (!closed_)
            Q_EMIT updates(batch);
    }

Q_SIGNALS:
    void updates(const QList<qorvin::StreamUpdate<qorvin::Device>> &batch);

private:
    bool closed_ = false;
};

// Searches and creates FHIR Device resources on the server.
class DeviceGqlRepository {
public:
    DeviceGqlRepository(GraphQlClient &client, std::unique_ptr<DeviceUpdateStream> updates);
    ~DeviceGqlRepository();

    // Fails with the client's operation error or a GraphQlAnswerError.
    QCoro::Task<FhirSearchCursor<Device>> search(DeviceSearchParameters parameters);
    // Gives the device as the server stored it (with its id) and publishes one EntityCreated.
    QCoro::Task<Device> create(Device device);

    DeviceUpdateStream &updates() { return *updates_; }

private:
    GraphQlClient &client_;
    std::unique_ptr<DeviceUpdateStream> updates_;
};

} // namespace qorvin
