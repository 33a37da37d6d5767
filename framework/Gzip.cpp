/*
 * Inflates gzip data held in memory through a fixed buffer, appending each chunk to the output.
 * The loop ends at the end of the last member, at an error or at the size limit, and each of these
 * ways out passes through inflateEnd. On failure the partial output is dropped.
 */
#include "framework/Gzip.h"

#include <zlib.h>

namespace Mirel {

bool Gzip::Decompress(const std::vector<uint8_t>& in, std::string& out, std::string& error) {
  out.clear();
  if (in.empty()) {
    error = "no data";
    return false;
  }
  z_stream z{};
  // Adding 16 makes zlib accept only the gzip wrapper.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    error = "the decompressor could not start";
    return false;
  }
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  char buf[16384];
  int rc = Z_OK;
  while (true) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
    if (out.size() > MaxOutputBytes) {
      error = "the decompressed data is larger than " + std::to_string(MaxOutputBytes) + " bytes";
      break;
    }
    if (rc == Z_STREAM_END) {
      if (z.avail_in == 0) break;
      // Another member follows.
      if (inflateReset(&z) != Z_OK) break;
      continue;
    }
    if (rc == Z_BUF_ERROR && z.avail_in == 0) {
      error = "unexpected end of the compressed data";
      break;
    }
    if (rc != Z_OK) {
      error = z.msg ? z.msg : "invalid compressed data";
      break;
    }
  }
  inflateEnd(&z);
  // The size limit can be hit in the very chunk that ends the stream, so the error text is checked
  // as well as rc.
  if (rc == Z_STREAM_END && z.avail_in == 0 && error.empty()) return true;
  out.clear();
  return false;
}

}  // namespace Mirel
