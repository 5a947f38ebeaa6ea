// The reward picture: its JPEG layout by marker and through libjpeg's decoder.
#include <gtest/gtest.h>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <cstdio>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "asset_path.h"

namespace {

// marker is the byte after 0xFF; body leaves out the two length bytes.
struct Segment {
    int marker;
    std::vector<unsigned char> body;
};

// The marker segments before the scan data, in file order.
std::vector<Segment> segmentsBeforeScan(const std::vector<unsigned char>& jpeg) {
    std::vector<Segment> segments;
    std::size_t at = 2;  // after SOI
    // A segment needs four bytes to start with: 0xFF, the marker and a two-byte length.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const int marker = jpeg[at + 1];
        // High byte first, and the length counts its own two bytes but not the marker. For 00 10
        // it is 16, so the body has 14 bytes and the next segment starts 18 bytes on.
        const std::size_t length = jpeg[at + 2] << 8 | jpeg[at + 3];
        // A length under 2 would put the body's end before its start, and one past the file would
        // read beyond it. The segments found so far are still returned.
        if (length < 2 || at + 2 + length > jpeg.size()) {
            break;
        }
        segments.push_back({marker,
                            {jpeg.begin() + static_cast<std::ptrdiff_t>(at + 4),
                             jpeg.begin() + static_cast<std::ptrdiff_t>(at + 2 + length)}});
        // The scan header is kept as the last segment. Compressed data follows it, which cannot be
        // walked by lengths.
        if (marker == 0xDA) {
            break;
        }
        at += 2 + length;
    }
    return segments;
}

TEST(RewardPicture, HasTheMarkersOfABaselineJfifFile) {
    const auto jpeg = readAsset("reward.jpg");
    ASSERT_GE(jpeg.size(), 4U);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    // Looking up a marker that never occurred gives 0, which the checks for absent markers use.
    std::map<int, int> count;
    std::vector<Segment> segments = segmentsBeforeScan(jpeg);
    ASSERT_FALSE(segments.empty());
    for (const Segment& segment : segments) {
        ++count[segment.marker];
    }
    EXPECT_EQ(segments.front().marker, 0xE0) << "JFIF header first";
    EXPECT_EQ(segments.front().body.size(), 14U) << "a JFIF header without thumbnail";
    EXPECT_EQ(segments.back().marker, 0xDA) << "the scan follows the header segments";
    EXPECT_EQ(count[0xC0], 1) << "baseline frame";
    // 0xC4, 0xC8 and 0xCC are left out because they do not start a frame: two define coding tables
    // and one is reserved.
    for (int frame : {0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF}) {
        EXPECT_EQ(count[frame], 0) << "frame marker " << std::hex << frame;
    }
    EXPECT_EQ(count[0xDD], 0) << "no restart interval";
    EXPECT_EQ(count[0xDA], 1) << "one scan, so not progressive";
    EXPECT_EQ(count[0xFE], 1) << "one comment";
    EXPECT_EQ(count[0xE1], 0) << "no EXIF";
}

// Each test gets a fresh decoder that has read the header but no pixels, so a test can still
// choose its output settings.
class DecodedReward : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = std::fopen(assetPath("reward.jpg").c_str(), "rb");
        ASSERT_NE(file_, nullptr);
        // The error handler has to be in place before the decoder is created, since creating it
        // may already report through it.
        jpeg_.err = jpeg_std_error(&errors_);
        jpeg_create_decompress(&jpeg_);
        jpeg_stdio_src(&jpeg_, file_);
        // libjpeg drops comments unless told to keep them, and it must be told before the header
        // is read. 0xFFFF keeps them at full length.
        jpeg_save_markers(&jpeg_, JPEG_COM, 0xFFFF);
        ASSERT_EQ(jpeg_read_header(&jpeg_, TRUE), JPEG_HEADER_OK);
    }
    // This runs even when SetUp() gave up early. The decoder starts out zeroed, and destroying it
    // in that state does nothing; the file may still be null, so it is checked.
    void TearDown() override {
        jpeg_destroy_decompress(&jpeg_);
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }

    std::FILE* file_ = nullptr;
    jpeg_error_mgr errors_{};
    jpeg_decompress_struct jpeg_{};
};

TEST_F(DecodedReward, IsJfif102WithoutPhysicalResolution) {
    EXPECT_TRUE(jpeg_.saw_JFIF_marker);
    EXPECT_EQ(jpeg_.JFIF_major_version, 1);
    EXPECT_EQ(jpeg_.JFIF_minor_version, 2);
    EXPECT_EQ(jpeg_.density_unit, 0);
    ASSERT_NE(jpeg_.marker_list, nullptr);
    // Only comments were asked for, so the list holds nothing else, and a null next means there is
    // just one.
    EXPECT_EQ(jpeg_.marker_list->marker, JPEG_COM);
    // The comment has no terminating zero, so its length must be given.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(jpeg_.marker_list->data),
                          jpeg_.marker_list->data_length),
              "lapkor-make-assets");
    EXPECT_EQ(jpeg_.marker_list->next, nullptr);
}

TEST_F(DecodedReward, IsBaseline250By400YCbCr420WithTwoTables) {
    EXPECT_EQ(jpeg_.image_width, 250U);
    EXPECT_EQ(jpeg_.image_height, 400U);
    EXPECT_EQ(jpeg_.data_precision, 8);
    EXPECT_FALSE(jpeg_.progressive_mode);
    EXPECT_FALSE(jpeg_.arith_code);
    EXPECT_EQ(jpeg_.restart_interval, 0U);
    EXPECT_EQ(jpeg_.jpeg_color_space, JCS_YCbCr);
    ASSERT_EQ(jpeg_.num_components, 3);
    // Brightness is sampled 2 by 2 against 1 by 1 for both colour components, which halves their
    // resolution each way. They share table 1.
    const struct {
        int horizontal, vertical, table;
    } expected[] = {{2, 2, 0}, {1, 1, 1}, {1, 1, 1}};
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE("component " + std::to_string(c));
        EXPECT_EQ(jpeg_.comp_info[c].h_samp_factor, expected[c].horizontal);
        EXPECT_EQ(jpeg_.comp_info[c].v_samp_factor, expected[c].vertical);
        EXPECT_EQ(jpeg_.comp_info[c].quant_tbl_no, expected[c].table);
    }
    EXPECT_NE(jpeg_.quant_tbl_ptrs[0], nullptr);
    EXPECT_NE(jpeg_.quant_tbl_ptrs[1], nullptr);
    EXPECT_EQ(jpeg_.quant_tbl_ptrs[2], nullptr);
    EXPECT_EQ(jpeg_.quant_tbl_ptrs[3], nullptr);
}

// The picture is uncovered 80 rows at a time, so every fifth has to show something.
TEST_F(DecodedReward, DecodesWithSomethingToSeeInEveryFifth) {
    // Reading the header sets a default here, so this has to come after it and before
    // decompression starts.
    jpeg_.out_color_space = JCS_RGB;
    ASSERT_TRUE(jpeg_start_decompress(&jpeg_));
    ASSERT_EQ(jpeg_.output_components, 3);
    std::vector<unsigned char> row(250 * 3);
    double sum[5] = {}, squares[5] = {};
    while (jpeg_.output_scanline < jpeg_.output_height) {
        // Taken before the row is read, because reading moves output_scanline on. Row 79 gives 0
        // and row 399 gives 4; after the read, the last row would give 5, past the end of both
        // arrays.
        const auto fifth = jpeg_.output_scanline / 80;
        JSAMPROW rows[] = {row.data()};
        ASSERT_EQ(jpeg_read_scanlines(&jpeg_, rows, 1), 1U);
        for (std::size_t x = 0; x < 250; ++x) {
            // The weights add up to 1, so light stays between 0 and 255.
            const double light = 0.3 * row[3 * x] + 0.59 * row[3 * x + 1] + 0.11 * row[3 * x + 2];
            sum[fifth] += light;
            squares[fifth] += light * light;
        }
    }
    jpeg_finish_decompress(&jpeg_);
    for (int fifth = 0; fifth < 5; ++fifth) {
        const double mean = sum[fifth] / (80 * 250);
        // The standard deviation, as the root of the mean square less the squared mean. A fifth
        // that is half 0 and half 100 gives sqrt(5000 - 2500) = 50; a plain one gives about 0.
        const double spread = std::sqrt(squares[fifth] / (80 * 250) - mean * mean);
        EXPECT_GT(spread, 15) << "fifth " << fifth + 1 << " looks flat";
    }
}

}  // namespace
