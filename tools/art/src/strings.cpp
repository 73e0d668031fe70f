/*
 * Supplies the translated strings for the localised images as one table, a row per language. The
 * table is built on the first call and handed out by const reference, so callers share the same
 * rows in the same order.
 */
#include "strings.h"

namespace art {

const std::vector<Language>& languages() {
    // Rows are filled by position, so their order of values must follow the fields of Language.
    // Russian is marked Script::Latin because the fonts chosen for that script also cover
    // Cyrillic.
    static const std::vector<Language> kLanguages = {
        {"en", Script::Latin, "Tap a cell to reveal it", "Unlock", "Preview"},
        {"ko", Script::Korean, "힌트로 열어 볼 칸을 누르세요", "잠금 해제", "미리보기"},
        {"ja", Script::Japanese, "ヒントで開くマスをタップ", "ロック解除", "プレビュー"},
        {"Zh_Hant", Script::ChineseTW, "點選要用提示揭開的格子", "解鎖", "預覽"},
        {"es", Script::Latin, "Toca una casilla para revelarla", "Desbloquear", "Vista previa"},
        {"ru", Script::Latin, "Коснитесь клетки, чтобы открыть её", "Открыть", "Просмотр"},
        {"pt_br", Script::Latin, "Toque em uma casa para revelá-la", "Desbloquear", "Prévia"},
        {"de", Script::Latin, "Tippe auf ein Feld, um es aufzudecken", "Freischalten", "Vorschau"},
        {"fr", Script::Latin, "Touchez une case pour la révéler", "Débloquer", "Aperçu"},
        {"Zh_Hans", Script::ChineseCN, "点选要用提示揭开的格子", "解锁", "预览"},
        {"it", Script::Latin, "Tocca una casella per rivelarla", "Sblocca", "Anteprima"},
        {"th", Script::Thai, "แตะช่องที่ต้องการเปิดด้วยคำใบ้", "ปลดล็อก", "ดูตัวอย่าง"},
        {"id", Script::Latin, "Ketuk kotak untuk membukanya", "Buka", "Pratinjau"},
        {"vi", Script::Latin, "Chạm vào một ô để mở bằng gợi ý", "Mở khóa", "Xem trước"},
        {"hi", Script::Devanagari, "संकेत से खोलने के लिए खाना छुएँ", "अनलॉक करें", "पूर्वावलोकन"},
        {"tr", Script::Latin, "Açmak için bir kareye dokunun", "Kilidi aç", "Önizleme"},
    };
    // The static outlives the call, so the reference stays valid for later callers.
    return kLanguages;
}

}  // namespace art
