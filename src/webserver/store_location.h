#pragma once

#include "webserver/reading_store.h"

#include <memory>

// Where the server keeps accounts and readings: an SQLite file, or a
// PostgreSQL database when a connection URL is given.
struct StoreLocation {
    QString sqlitePath;
    QString postgresUrl;
};

// A new connection to the store (a store that is not open tells why in its errorText()).
std::unique_ptr<ReadingStore> openReadingStore(const StoreLocation& where);
