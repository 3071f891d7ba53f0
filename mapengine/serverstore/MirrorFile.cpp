#include "mapengine/serverstore/MirrorFile.h"

#include "mapengine/GpkgBlob.h"
#include "mapengine/SqliteHandles.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mapengine {

namespace {

// Places in an SQLite file's header (its first 100 bytes).
constexpr int kHeaderBytes = 100;
constexpr int kPageSizeAt = 16;
constexpr int kReservedAt = 20;
constexpr int kChangeCounterAt = 24;
constexpr int kPageCountAt = 28;
constexpr int kFreelistCountAt = 36;
constexpr int kSchemaCookieAt = 40;
constexpr int kEncodingAt = 56;
constexpr int kValidForAt = 92;

quint32 headerWord(const QByteArray& header, int at) {
  return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(header.constData()) + at);
}

int pageSizeOf(const QByteArray& header) {
  const int size = qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(header.constData()) + kPageSizeAt);
  return size == 1 ? 65536 : size;
}

// True when the table of db named table has exactly the columns given (name, key or not), in order.
bool hasColumns(sqlite3* db, const QString& table, const std::vector<std::pair<QByteArray, bool>>& columns) {
  SqliteStatementPtr info = prepareSqlite(db, "PRAGMA table_info(" + quotedSqliteName(table) + ")");
  if (!info) return false;
  size_t at = 0;
  while (sqlite3_step(info.get()) == SQLITE_ROW) {
    const QByteArray name(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
    const QByteArray type(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2)));
    const bool key = sqlite3_column_int(info.get(), 5) != 0;
    // A key column is the rowid itself only when declared INTEGER.
    if (at >= columns.size() || name != columns[at].first || key != columns[at].second ||
        (key && type.compare("INTEGER", Qt::CaseInsensitive) != 0))
      return false;
    ++at;
  }
  return at == columns.size();
}

quint32 rootPage(sqlite3* db, const QString& table) {
  SqliteStatementPtr root = prepareSqlite(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = ?1");
  const QByteArray name = table.toUtf8();
  if (!root) return 0;
  sqlite3_bind_text(root.get(), 1, name.constData(), int(name.size()), SQLITE_STATIC);
  return sqlite3_step(root.get()) == SQLITE_ROW ? quint32(sqlite3_column_int64(root.get(), 0)) : 0;
}

// The rows of one R-tree written as the pages of its three tables as they are built (each table's
// rows come in key order).
class RtreePages : public RtreeRows {
 public:
  RtreePages(MirrorPages::PageFile& pages, quint32 nodeRoot, quint32 parentRoot, quint32 rowidRoot)
      : mPages(pages), mNodes(pages, nodeRoot), mParentRoot(parentRoot), mRowidRoot(rowidRoot) {}

  bool node(qint64 number, const QByteArray& data) override {
    MirrorPages::blobRecord(mRecord, nullptr, 0, data.constData(), data.size());
    return mNodes.add(number, mRecord.data(), mRecord.size());
  }
  bool parents(std::vector<std::pair<qint64, qint64>>&& pairs) override {
    return mNodes.finish() && integers(mParentRoot, pairs);
  }
  bool rowids(std::vector<std::pair<qint64, qint64>>&& pairs) override { return integers(mRowidRoot, pairs); }

 private:
  bool integers(quint32 root, const std::vector<std::pair<qint64, qint64>>& pairs) {
    MirrorPages::TableTree tree(mPages, root);
    uchar record[12];
    for (const auto& [key, value] : pairs)
      if (!tree.add(key, record, MirrorPages::integerRecord(record, value))) return false;
    return tree.finish();
  }

  MirrorPages::PageFile& mPages;
  MirrorPages::TableTree mNodes;
  quint32 mParentRoot;
  quint32 mRowidRoot;
  std::vector<uchar> mRecord;
};

}  // namespace

// Rows wait by "OID" (at most kWaitingRows of them, kWaitingBytes of records) before the lowest goes
// into the table: rows a little out of order (as a table's rows come in the server's
// order of storage) are written in order. A row below one already written comes late: it is inserted
// by SQLite once the file is whole.
constexpr size_t kWaitingRows = 4096;
constexpr size_t kWaitingBytes = size_t(16) << 20;
// A descriptor of the file at path for the syncs behind the writes (Linux); -1 where there is none.
int openWriteback(const QByteArray& path) {
#ifdef __linux__
  return path.isEmpty() ? -1 : ::open(path.constData(), O_RDONLY | O_CLOEXEC);
#else
  Q_UNUSED(path);
  return -1;
#endif
}

struct MirrorFile::Layer {
  QString name;
  MirrorPages::TableTree table;
  quint32 nodeRoot = 0, parentRoot = 0, rowidRoot = 0;
  int nodeBytes = 0;
  RtreeBoxes boxes;
  std::vector<std::pair<qint64, QByteArray>> late;  // "OID" and figure (null: none)

  Layer(const QString& layer, MirrorPages::PageFile& pages, quint32 root) : name(layer), table(pages, root) {}
};

// A row waiting: its "OID" and the record kept for it.
struct MirrorFile::Waiting {
  qint64 oid;
  size_t slot;
  bool operator<(const Waiting& other) const { return oid > other.oid; }  // the lowest on top
};

MirrorFile::MirrorFile(sqlite3_file* file, const QByteArray& path, int pageSize, quint32 schemaPages)
    : mFile(file),
      mWriteback(openWriteback(path)),
      mPages(std::make_unique<MirrorPages::PageFile>(file, pageSize, schemaPages, mWriteback)) {}

MirrorFile::~MirrorFile() {
  mPages.reset();  // its syncs use the descriptor
#ifdef __linux__
  if (mWriteback >= 0) ::close(mWriteback);
#endif
}

std::unique_ptr<MirrorFile> MirrorFile::make(sqlite3* db, const std::vector<QString>& layers,
                                             const std::function<bool(sqlite3*)>& makeSchema,
                                             std::atomic<qint64>* rowsWritten) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return nullptr;
  QByteArray header(kHeaderBytes, '\0');
  if (file->pMethods->xRead(file, header.data(), kHeaderBytes, 0) != SQLITE_OK ||
      !header.startsWith(QByteArray("SQLite format 3", 16)) || header.at(kReservedAt) != 0)
    return nullptr;
  const int pageSize = pageSizeOf(header);

  // The schema, made by SQLite in memory with the file's page size.
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
  const SqlitePtr schema(raw);
  if (opened != SQLITE_OK ||
      sqlite3_exec(raw, QByteArray("PRAGMA page_size = " + QByteArray::number(pageSize)).constData(), nullptr, nullptr,
                   nullptr) != SQLITE_OK ||
      sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK || !makeSchema(raw) ||
      sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    return nullptr;
  std::unique_ptr<MirrorFile> out;
  sqlite3_int64 size = 0;
  unsigned char* image = sqlite3_serialize(raw, "main", &size, 0);
  if (!image) return nullptr;
  const QByteArray pages(reinterpret_cast<const char*>(image), qsizetype(size));
  sqlite3_free(image);
  if (size % pageSize != 0 || pageSizeOf(pages) != pageSize || pages.at(kReservedAt) != 0 ||
      headerWord(pages, kPageCountAt) != quint32(size / pageSize) || headerWord(pages, kFreelistCountAt) != 0 ||
      headerWord(pages, kEncodingAt) != headerWord(header, kEncodingAt))
    return nullptr;
  const char* path = sqlite3_db_filename(db, "main");
  out.reset(new MirrorFile(file, path ? QByteArray(path) : QByteArray(), pageSize, quint32(size / pageSize)));
  for (const QString& name : layers) {
    const QString rtree = mirrorRtreeName(name);
    if (!hasColumns(raw, name, {{"OID", true}, {"geom", false}}) ||
        !hasColumns(raw, rtree + QStringLiteral("_node"), {{"nodeno", true}, {"data", false}}) ||
        !hasColumns(raw, rtree + QStringLiteral("_parent"), {{"nodeno", true}, {"parentnode", false}}) ||
        !hasColumns(raw, rtree + QStringLiteral("_rowid"), {{"rowid", true}, {"nodeno", false}}))
      return nullptr;
    const quint32 root = rootPage(raw, name);
    auto layer = std::make_unique<Layer>(name, *out->mPages, root);
    layer->nodeRoot = rootPage(raw, rtree + QStringLiteral("_node"));
    layer->parentRoot = rootPage(raw, rtree + QStringLiteral("_parent"));
    layer->rowidRoot = rootPage(raw, rtree + QStringLiteral("_rowid"));
    layer->nodeBytes = rtreeNodeBytes(raw, rtree);
    if (root < 2 || layer->nodeRoot < 2 || layer->parentRoot < 2 || layer->rowidRoot < 2 || layer->nodeBytes <= 0)
      return nullptr;
    out->mLayers.push_back(std::move(layer));
  }
  out->mSchema = pages;
  out->mFileHeader = header;
  out->mRowsWritten = rowsWritten;
  return out;
}

bool MirrorFile::writeSchema() {
  const int pageSize = mPages->pageSize();
  return mSchema.size() <= pageSize ||
         MirrorPages::writeAt(mFile, reinterpret_cast<const uchar*>(mSchema.constData()) + pageSize,
                              size_t(mSchema.size() - pageSize), pageSize);
}

MapRect MirrorFile::figureBounds(const char* wkb, int size) {
  return size > 0 ? GpkgBlob::wkbBounds(reinterpret_cast<const unsigned char*>(wkb), size_t(size)) : MapRect{};
}

bool MirrorFile::addRow(size_t layer, qint64 oid, const char* wkb, int size) {
  addBox(layer, oid, figureBounds(wkb, size));
  return addRowAlone(layer, oid, wkb, size);
}

void MirrorFile::addBox(size_t layer, qint64 oid, const MapRect& box) {
  if (!box.empty) mLayers.at(layer)->boxes.add(oid, box);
}

bool MirrorFile::addRowAlone(size_t layer, qint64 oid, const char* wkb, int size) {
  Layer& to = *mLayers.at(layer);
  if (to.table.rows() > 0 && oid <= to.table.lastKey()) {
    to.late.emplace_back(oid, size > 0 ? QByteArray(wkb, size) : QByteArray());
    return true;
  }
  size_t slot = mSlots.size();
  if (mFreeSlots.empty()) {
    mSlots.emplace_back();
  } else {
    slot = mFreeSlots.back();
    mFreeSlots.pop_back();
  }
  // The row's record: the blob's header, then the WKB (none: null).
  std::vector<uchar>& record = mSlots[slot];
  MirrorPages::blobRecord(record, kMirrorBlobHeader, sizeof kMirrorBlobHeader, wkb, size > 0 ? size : -1);
  if (mWaitingInOrder.empty() || oid > mWaitingInOrder.back().oid) {
    mWaitingInOrder.push_back({oid, slot});
  } else {
    mWaiting.push_back({oid, slot});
    std::push_heap(mWaiting.begin(), mWaiting.end());
  }
  mWaitingBytes += record.size();
  while (waitingRows() > kWaitingRows || mWaitingBytes > kWaitingBytes)
    if (!writeLowest(to)) return false;
  return true;
}

size_t MirrorFile::waitingRows() const {
  return mWaitingInOrder.size() + mWaiting.size();
}

// The lowest row waiting into the table.
bool MirrorFile::writeLowest(Layer& to) {
  Waiting lowest;
  if (!mWaitingInOrder.empty() && (mWaiting.empty() || mWaitingInOrder.front().oid <= mWaiting.front().oid)) {
    lowest = mWaitingInOrder.front();
    mWaitingInOrder.pop_front();
  } else {
    std::pop_heap(mWaiting.begin(), mWaiting.end());
    lowest = mWaiting.back();
    mWaiting.pop_back();
  }
  std::vector<uchar>& record = mSlots[lowest.slot];
  mWaitingBytes -= record.size();
  mFreeSlots.push_back(lowest.slot);
  if (!to.table.add(lowest.oid, record.data(), record.size())) return false;
  if (mRowsWritten) mRowsWritten->fetch_add(1, std::memory_order_relaxed);
  return true;
}

bool MirrorFile::endLayer(size_t layer) {
  Layer& done = *mLayers.at(layer);
  while (waitingRows() > 0)
    if (!writeLowest(done)) return false;
  // The R-tree's pages follow the table's, written as its nodes are made.
  RtreePages rtree(*mPages, done.nodeRoot, done.parentRoot, done.rowidRoot);
  return done.table.finish() && buildRtree(done.nodeBytes, done.boxes, rtree) && !mPages->failed();
}

bool MirrorFile::hasLateRows() const {
  return std::any_of(mLayers.begin(), mLayers.end(), [](const auto& layer) { return !layer->late.empty(); });
}

bool MirrorFile::insertLateRows(sqlite3* db) {
  for (const auto& layer : mLayers) {
    if (layer->late.empty()) continue;
    SqliteStatementPtr insert =
        prepareSqlite(db, "INSERT INTO " + quotedSqliteName(layer->name) + " (\"OID\", \"geom\") VALUES (?1, ?2)");
    if (!insert) return false;
    QByteArray blob;
    for (const auto& [oid, wkb] : layer->late) {
      sqlite3_bind_int64(insert.get(), 1, oid);
      if (wkb.isEmpty()) {
        sqlite3_bind_null(insert.get(), 2);
      } else {
        blob = QByteArray(kMirrorBlobHeader, sizeof kMirrorBlobHeader) + wkb;
        sqlite3_bind_blob(insert.get(), 2, blob.constData(), int(blob.size()), SQLITE_STATIC);
      }
      const bool inserted = sqlite3_step(insert.get()) == SQLITE_DONE;
      sqlite3_reset(insert.get());
      if (!inserted) return false;
      if (mRowsWritten) mRowsWritten->fetch_add(1, std::memory_order_relaxed);
    }
    layer->late.clear();
  }
  return true;
}

bool MirrorFile::finish() {
  if (!mPages->flush()) return false;
  // The first page last: the schema's header with the file's page count, and the change counter and
  // the schema's cookie raised past the file's, which tells its connection to read both anew.
  QByteArray first = mSchema.left(mPages->pageSize());
  auto* at = reinterpret_cast<uchar*>(first.data());
  const quint32 changes = headerWord(mFileHeader, kChangeCounterAt) + 1;
  qToBigEndian<quint32>(changes, at + kChangeCounterAt);
  qToBigEndian<quint32>(changes, at + kValidForAt);
  qToBigEndian<quint32>(mPages->lastPage(), at + kPageCountAt);
  qToBigEndian<quint32>(headerWord(mFileHeader, kSchemaCookieAt) + 1, at + kSchemaCookieAt);
  return mPages->put(1, at) &&
         mFile->pMethods->xTruncate(mFile, sqlite3_int64(mPages->lastPage()) * mPages->pageSize()) == SQLITE_OK;
}

}  // namespace mapengine
