#pragma once
// The whole program on the headless backend with a loopback update server of its own: the
// update page, the update program and its signature, and a key pair the program trusts.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "forms/online_unit_names.h"
#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"
#include "platform/crypto/signature.h"
#include "tests/platform/net/tiny_http_server.h"
#include "tests/support/test_program.h"

namespace velnor::testing {

inline const std::string kMain = forms::kMainWindow;
inline const std::string kUpdate = forms::kUpdateWindow;
inline const std::string kPagePath = "/velnor/update.html";
inline const std::string kProgramPath = "/files/setup.exe";

// UTF-8 bytes, as the server sends them: u8 literals stay UTF-8 under the GBK flag.
inline std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// An update page naming `versionId`; the notes span two lines.
inline std::string pageNaming(const std::string& versionId, const std::string& downloadUrl = {}) {
    return utf8(u8"<html>[版本]青禾星语学习互动乐园4.0.12 正式版[/版本]\r\n[版本识别]") + versionId +
           utf8(u8"[/版本识别]\r\n[下载地址]") + downloadUrl +
           utf8(u8"[/下载地址]\r\n[更新内容]1、新增课程\r\n2、修正错误[/更新内容]</html>");
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class UpdateRig {
public:
    UpdateRig() : keys(makeSigningKeyPair()) {
        forms::overrideUpdatePageAddress(server.url(kPagePath));
        ::setenv("VELNOR_UPDATE_KEY", toHex(keys.publicKey).c_str(), 1);
        std::filesystem::create_directories(p.folder() / "fne");
    }
    ~UpdateRig() {
        forms::overrideUpdatePageAddress({});
        ::unsetenv("VELNOR_UPDATE_KEY");
    }

    void servePage(const std::string& page) { server.set(kPagePath, {200, page}); }

    // Serves `program` with its signature; the page names it as a newer version. With an
    // `origin` ("http://host") the server answers as a proxy for that site, and the page and
    // the program are addressed there.
    void serveSignedUpdate(const std::string& program, CannedResponse response = {}, const std::string& origin = {}) {
        response.body = program;
        server.set(origin + kProgramPath, response);
        const ByteSet signature = signDetached(ByteSet(program.begin(), program.end()), keys.secretKey);
        server.set(origin + kProgramPath + ".sig", {200, std::string(signature.begin(), signature.end())});
        const std::string programAddress = origin.empty() ? server.url(kProgramPath) : origin + kProgramPath;
        server.set(origin + kPagePath, {200, pageNaming("40012", programAddress)});
    }

    // A shell script that records its own start in the program folder.
    std::string recordingProgram() const {
        return "#!/bin/sh\necho started > '" + startedMarker().string() + "'\n";
    }
    std::filesystem::path startedMarker() const { return p.folder() / "update-program-started"; }
    std::filesystem::path storedProgram() const { return p.folder() / "fne" / "velnor.exe"; }

    // Delivers the download's events until `done` holds; the transfer runs on its own
    // thread, so this waits for it (bounded, so a fault fails the test instead of hanging).
    template <typename Condition>
    bool waitFor(Condition done) {
        for (int i = 0; i < 6000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            p.user.settle();
        }
        return done();
    }

    Text progressText() { return p.user.readText(kUpdate, forms::update_units::kProgressText, Role::Caption); }
    int barPosition() { return p.user.readInt(kUpdate, forms::update_units::kProgressBar, Role::Position); }

    TinyHttpServer server;
    SigningKeyPair keys;
    TestProgram p;
};

}  // namespace velnor::testing
