// A web request's response as the game reads it (WebRequest::Result): the
// body un-gzipped when it is gzip data, then read as a JSON object. The
// first byte picks what the rest is: 0 the body as it came, 1 a text that is
// gzipped here first (so the fuzzer reaches the JSON reading of decompressed
// bodies), 2 a gzipped text with the rest of the input appended as another
// member's worth of bytes. Nothing throws; gzip data gives back its text.
// The text then goes to the remote configuration's reader, as a reply or its
// cached copy would: it reads what is a small, shallow JSON object, serving
// every key, and refuses the rest.
#include <zlib.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/Gzip.h"
#include "framework/HttpRequest.h"
#include "framework/WebRequest.h"
#include "services/RemoteConfigClient.h"
#include "support/FuzzSupport.h"

namespace {

std::vector<uint8_t> Gzipped(std::string_view text) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    fuzz::Fail("the compressor could not start");
  std::vector<uint8_t> out(deflateBound(&z, text.size()) + 32);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) fuzz::Fail("the compressor did not finish");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 3;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<uint8_t> body;
  std::string_view plain = rest;
  if (mode == 0) {
    body.assign(rest.begin(), rest.end());
  } else if (mode == 1) {
    body = Gzipped(rest);
  } else {
    plain = rest.substr(0, rest.size() / 2);
    body = Gzipped(plain);
    body.insert(body.end(), rest.begin() + plain.size(), rest.end());
  }

  Mirel::WebRequest::Result result;
  result.www = Mirel::HttpRequest::Finished("http://localhost/fuzz", body);
  const std::string text = result.Text();
  fuzz::Check(result.Text() == text, "the text changes on the second call");
  fuzz::Check(text.size() <= Mirel::Gzip::MaxOutputBytes || text.size() == body.size(),
              "a decompressed body is larger than allowed");
  if (mode == 1) fuzz::Check(text == plain, "a gzipped text does not come back as it was");
  const auto dictionary = result.Dictionary();
  fuzz::Check(!dictionary || dictionary->is_object(), "the dictionary is not a JSON object");
  fuzz::Check(result.IsSuccess(), "a finished response reads as failed");

  std::map<std::string, std::string> values;
  std::string error;
  const bool read = Vey::RemoteConfigClient::Parse(text, values, error);
  fuzz::Check(read || !error.empty(), "a refused remote configuration gives no reason");
  if (read) {
    fuzz::Check(text.size() <= Vey::RemoteConfigClient::MaxDocumentBytes, "a remote configuration past the size limit is read");
    fuzz::Check(dictionary && dictionary->size() == values.size(), "a remote configuration reads other keys than its object's");
  }
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}
