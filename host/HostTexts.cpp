/*
 * Holds the host's texts as one table per language and looks them up by text and language index.
 * Every table follows the order of HostText, and the list of tables follows the language index
 * that parseLocale() gives out, so a change to either order must be made on both sides. The lookup
 * clamps bad indexes, and the overload with a value builds on it to fill the placeholder. A new
 * text needs an entry at the same position in all sixteen tables.
 */
#include "host/HostTexts.h"

#include <iterator>

#include "game/menus/MessageTable.h"

namespace {

using Texts = const char* const[kHostTextCount];

// In HostText's order; each language on its own block.
// clang-format off
Texts kEnglish = {
    "Versus", "Quick match", "New private room", "Join by code", "Type or paste a code", "Paste", "Join",
    "Against the computer",
    "Level 1: slow, often wrong", "Level 2: relaxed, a few slips", "Level 3: steady",
    "Level 4: quick and sure", "Level 5: very fast, for experts",
    "Play", "Connecting…", "Waiting for an opponent…", "Room code: {}", "Copy", "Copied", "Cancel",
    "Waiting for {} to accept…", "{} wants a rematch", "Accept", "Decline", "Your opponent left the match.", "The connection was lost.",
    "The server could not be reached.", "Not a room code (7 letters and digits)",
};
// Index 1. The honorific follows the placeholder without a space, and the particle attaches to the
// honorific, so the sentences fit any name whatever sound it ends in.
Texts kKorean = {
    "대전", "빠른 대전", "새 비공개 방", "코드로 참가", "코드를 입력하거나 붙여넣기", "붙여넣기", "참가",
    "컴퓨터와 대전",
    "레벨 1: 느리고 자주 틀림", "레벨 2: 여유롭고 가끔 틀림", "레벨 3: 꾸준함",
    "레벨 4: 빠르고 정확함", "레벨 5: 매우 빠름, 고수용",
    "시작", "연결 중…", "상대를 기다리는 중…", "방 코드: {}", "복사", "복사됨", "취소",
    "{}님의 수락을 기다리는 중…", "{}님이 재대결을 원합니다", "수락", "거절", "상대가 대전을 떠났습니다.", "연결이 끊겼습니다.",
    "서버에 연결할 수 없습니다.", "방 코드가 아닙니다 (영문·숫자 7자)",
};
// Index 2. As in Korean, the honorific touches the placeholder: the value "Mina" gives
// "Minaさんが再戦を希望しています". A space added there would show on screen.
Texts kJapanese = {
    "対戦", "クイック対戦", "新しいプライベートルーム", "コードで参加", "コードを入力または貼り付け", "貼り付け", "参加",
    "コンピューターと対戦",
    "レベル1: ゆっくり、ミス多め", "レベル2: のんびり、たまにミス", "レベル3: 安定",
    "レベル4: 速くて正確", "レベル5: 超高速、上級者向け",
    "開始", "接続中…", "対戦相手を待っています…", "ルームコード: {}", "コピー", "コピーしました", "キャンセル",
    "{}さんの承認を待っています…", "{}さんが再戦を希望しています", "受ける", "断る", "相手が対戦を抜けました。", "接続が切れました。",
    "サーバーに接続できません。", "ルームコードではありません（英数字7文字）",
};
// Index 3, which parseLocale() picks for Chinese with region TW, HK or MO. The full-width colon
// brings its own spacing, so the room code follows it directly.
Texts kChineseTW = {
    "對戰", "快速對戰", "新的私人房間", "輸入代碼加入", "輸入或貼上代碼", "貼上", "加入",
    "與電腦對戰",
    "等級 1：慢，常出錯", "等級 2：悠閒，偶爾出錯", "等級 3：穩定",
    "等級 4：快又準", "等級 5：極快，適合高手",
    "開始", "連線中…", "正在等待對手…", "房間代碼：{}", "複製", "已複製", "取消",
    "正在等待 {} 接受…", "{} 想再戰一場", "接受", "拒絕", "對手已離開對戰。", "連線已中斷。",
    "無法連上伺服器。", "不是房間代碼（7 個字母與數字）",
};
// Index 4. The rows break at other places than in English; only the order of the entries counts.
// "Unirse" opens the second row here but is still entry 6, Join.
Texts kSpanish = {
    "Versus", "Partida rápida", "Nueva sala privada", "Unirse con código", "Escribe o pega un código", "Pegar",
    "Unirse", "Contra el ordenador",
    "Nivel 1: lento, falla a menudo", "Nivel 2: tranquilo, algún fallo", "Nivel 3: constante",
    "Nivel 4: rápido y seguro", "Nivel 5: muy rápido, para expertos",
    "Jugar", "Conectando…", "Esperando a un rival…", "Código de sala: {}", "Copiar", "Copiado", "Cancelar",
    "Esperando a que {} acepte…", "{} quiere la revancha", "Aceptar", "Rechazar", "Tu rival abandonó la partida.", "Se perdió la conexión.",
    "No se pudo conectar con el servidor.", "No es un código de sala (7 letras y cifras)",
};
// Index 5. Both sentences with a name use it as the subject, in the nominative, so the value can
// go in unchanged. Rewording them may call for a case ending that the replacement cannot supply.
Texts kRussian = {
    "Дуэль", "Быстрая игра", "Новая закрытая комната", "Войти по коду", "Введите или вставьте код", "Вставить",
    "Войти", "Против компьютера",
    "Уровень 1: медленно, часто ошибается", "Уровень 2: спокойно, иногда ошибается", "Уровень 3: ровно",
    "Уровень 4: быстро и точно", "Уровень 5: очень быстро, для мастеров",
    "Играть", "Подключение…", "Ожидание соперника…", "Код комнаты: {}", "Копировать", "Скопировано", "Отмена",
    "Ждём, когда {} согласится…", "{} хочет реванш", "Принять", "Отклонить", "Соперник покинул игру.", "Соединение потеряно.",
    "Не удалось связаться с сервером.", "Это не код комнаты (7 букв и цифр)",
};
// Index 6. Take care with the commas: two literals without one between them join into a single
// text, every later entry moves up by one and the last becomes null, all without a compile error.
Texts kPortuguese = {
    "Versus", "Partida rápida", "Nova sala privada", "Entrar com código", "Digite ou cole um código", "Colar",
    "Entrar", "Contra o computador",
    "Nível 1: lento, erra muito", "Nível 2: tranquilo, erra às vezes", "Nível 3: constante",
    "Nível 4: rápido e certeiro", "Nível 5: muito rápido, para experts",
    "Jogar", "Conectando…", "Aguardando um oponente…", "Código da sala: {}", "Copiar", "Copiado", "Cancelar",
    "Aguardando {} aceitar…", "{} quer uma revanche", "Aceitar", "Recusar", "Seu oponente saiu da partida.", "A conexão foi perdida.",
    "Não foi possível falar com o servidor.", "Não é um código de sala (7 letras e números)",
};
// Index 7. The placeholder sits inside the clause: "Mina" gives "Warte, bis Mina zustimmt…". Code
// that wants the whole sentence must use the overload with a value, since the plain lookup returns
// the braces as they stand.
Texts kGerman = {
    "Duell", "Schnelles Spiel", "Neuer privater Raum", "Mit Code beitreten", "Code eingeben oder einfügen",
    "Einfügen", "Beitreten", "Gegen den Computer",
    "Stufe 1: langsam, oft falsch", "Stufe 2: gemütlich, kleine Fehler", "Stufe 3: gleichmäßig",
    "Stufe 4: schnell und sicher", "Stufe 5: sehr schnell, für Profis",
    "Spielen", "Verbinde…", "Warte auf einen Gegner…", "Raumcode: {}", "Kopieren", "Kopiert", "Abbrechen",
    "Warte, bis {} zustimmt…", "{} will eine Revanche", "Annehmen", "Ablehnen", "Dein Gegner hat das Spiel verlassen.", "Die Verbindung ist abgebrochen.",
    "Der Server ist nicht erreichbar.", "Kein Raumcode (7 Buchstaben und Ziffern)",
};
// Index 8. The space before each colon is French usage and part of the text, so the level lines
// and the room code line differ from the English pattern on purpose.
Texts kFrench = {
    "Duel", "Partie rapide", "Nouveau salon privé", "Rejoindre par code", "Tapez ou collez un code", "Coller",
    "Rejoindre", "Contre l'ordinateur",
    "Niveau 1 : lent, se trompe souvent", "Niveau 2 : tranquille, quelques erreurs", "Niveau 3 : régulier",
    "Niveau 4 : rapide et sûr", "Niveau 5 : très rapide, pour experts",
    "Jouer", "Connexion…", "En attente d'un adversaire…", "Code du salon : {}", "Copier", "Copié", "Annuler",
    "En attente de l'accord de {}…", "{} veut une revanche", "Accepter", "Refuser", "Votre adversaire a quitté la partie.", "La connexion a été perdue.",
    "Le serveur est injoignable.", "Ce n'est pas un code de salon (7 lettres et chiffres)",
};
// Index 9, for Chinese with no region or one not listed for the traditional table, such as zh_SG.
// The two Chinese tables are not neighbours in the index, so a text changed in one has to be
// looked up separately in the other.
Texts kChineseCN = {
    "对战", "快速对战", "新的私人房间", "输入代码加入", "输入或粘贴代码", "粘贴", "加入",
    "与电脑对战",
    "等级 1：慢，常出错", "等级 2：悠闲，偶尔出错", "等级 3：稳定",
    "等级 4：又快又准", "等级 5：极快，适合高手",
    "开始", "连接中…", "正在等待对手…", "房间代码：{}", "复制", "已复制", "取消",
    "正在等待 {} 接受…", "{} 想再战一局", "接受", "拒绝", "对手已离开对战。", "连接已断开。",
    "无法连接服务器。", "不是房间代码（7 位字母和数字）",
};
// Index 10. For example, Play is entry 13, so hostText(HostText::Play, 10) reads
// kLanguages[10][13] and returns "Gioca".
Texts kItalian = {
    "Sfida", "Partita rapida", "Nuova stanza privata", "Entra con codice", "Scrivi o incolla un codice", "Incolla",
    "Entra", "Contro il computer",
    "Livello 1: lento, sbaglia spesso", "Livello 2: tranquillo, qualche errore", "Livello 3: costante",
    "Livello 4: veloce e sicuro", "Livello 5: velocissimo, per esperti",
    "Gioca", "Connessione…", "In attesa di un avversario…", "Codice stanza: {}", "Copia", "Copiato", "Annulla",
    "In attesa che {} accetti…", "{} vuole la rivincita", "Accetta", "Rifiuta", "L'avversario ha lasciato la partita.", "Connessione persa.",
    "Impossibile raggiungere il server.", "Non è un codice stanza (7 lettere e cifre)",
};
// Index 11. Thai does not put spaces between words, so the spaces around the placeholder are there
// to set the name off from the sentence.
Texts kThai = {
    "ประลอง", "จับคู่ด่วน", "ห้องส่วนตัวใหม่", "เข้าด้วยรหัส", "พิมพ์หรือวางรหัส", "วาง", "เข้าร่วม",
    "เล่นกับคอมพิวเตอร์",
    "ระดับ 1: ช้า ผิดบ่อย", "ระดับ 2: สบาย ๆ ผิดบ้าง", "ระดับ 3: สม่ำเสมอ",
    "ระดับ 4: เร็วและแม่น", "ระดับ 5: เร็วมาก สำหรับมือโปร",
    "เล่น", "กำลังเชื่อมต่อ…", "กำลังรอคู่แข่ง…", "รหัสห้อง: {}", "คัดลอก", "คัดลอกแล้ว", "ยกเลิก",
    "กำลังรอ {} ตอบรับ…", "{} ขอแข่งอีกรอบ", "ตกลง", "ปฏิเสธ", "คู่แข่งออกจากการแข่งขันแล้ว", "การเชื่อมต่อขาดหาย",
    "ติดต่อเซิร์ฟเวอร์ไม่ได้", "ไม่ใช่รหัสห้อง (ตัวอักษรและตัวเลข 7 ตัว)",
};
// Index 12. Copy and Copied are entries 17 and 18, "Salin" and "Tersalin"; swapping such
// neighbours compiles and shows only on screen.
Texts kIndonesian = {
    "Duel", "Main cepat", "Ruang pribadi baru", "Gabung dengan kode", "Ketik atau tempel kode", "Tempel",
    "Gabung", "Lawan komputer",
    "Level 1: lambat, sering salah", "Level 2: santai, kadang salah", "Level 3: stabil",
    "Level 4: cepat dan tepat", "Level 5: sangat cepat, untuk ahli",
    "Main", "Menghubungkan…", "Menunggu lawan…", "Kode ruang: {}", "Salin", "Tersalin", "Batal",
    "Menunggu {} menerima…", "{} ingin tanding ulang", "Terima", "Tolak", "Lawanmu keluar dari pertandingan.", "Koneksi terputus.",
    "Server tidak dapat dihubungi.", "Bukan kode ruang (7 huruf dan angka)",
};
// Index 13. As in the other tables, the last text names the code length, 7, so a change of that
// length means editing all sixteen.
Texts kVietnamese = {
    "Đối kháng", "Trận nhanh", "Phòng riêng mới", "Vào bằng mã", "Nhập hoặc dán mã", "Dán", "Vào",
    "Đấu với máy",
    "Cấp 1: chậm, hay sai", "Cấp 2: thong thả, đôi khi sai", "Cấp 3: đều đặn",
    "Cấp 4: nhanh và chắc", "Cấp 5: rất nhanh, cho cao thủ",
    "Chơi", "Đang kết nối…", "Đang chờ đối thủ…", "Mã phòng: {}", "Sao chép", "Đã sao chép", "Hủy",
    "Đang chờ {} đồng ý…", "{} muốn đấu lại", "Đồng ý", "Từ chối", "Đối thủ đã rời trận.", "Mất kết nối.",
    "Không kết nối được máy chủ.", "Không phải mã phòng (7 chữ và số)",
};
// Index 14. Both sentences with a name begin with the placeholder. It is then found at position 0,
// which is a valid match and differs from npos.
Texts kHindi = {
    "मुकाबला", "झटपट मैच", "नया निजी कमरा", "कोड से जुड़ें", "कोड लिखें या चिपकाएँ", "चिपकाएँ", "जुड़ें",
    "कंप्यूटर से मुकाबला",
    "स्तर 1: धीमा, अक्सर गलत", "स्तर 2: आराम से, कभी-कभी गलत", "स्तर 3: स्थिर",
    "स्तर 4: तेज़ और सटीक", "स्तर 5: बहुत तेज़, माहिरों के लिए",
    "खेलें", "जुड़ रहा है…", "प्रतिद्वंद्वी की प्रतीक्षा…", "कमरे का कोड: {}", "कॉपी करें", "कॉपी हो गया", "रद्द करें",
    "{} की स्वीकृति की प्रतीक्षा…", "{} दोबारा खेलना चाहते हैं", "स्वीकारें", "मना करें", "प्रतिद्वंद्वी मैच छोड़ गया।", "कनेक्शन टूट गया।",
    "सर्वर से संपर्क नहीं हो सका।", "यह कमरे का कोड नहीं है (7 अक्षर और अंक)",
};
// Index 15. The name stands without a suffix in both sentences; Turkish suffixes change with the
// vowels of the word, which a plain replacement cannot follow.
Texts kTurkish = {
    "Düello", "Hızlı maç", "Yeni özel oda", "Kodla katıl", "Bir kod yazın veya yapıştırın", "Yapıştır", "Katıl",
    "Bilgisayara karşı",
    "Seviye 1: yavaş, sık hata yapar", "Seviye 2: rahat, ara sıra hata", "Seviye 3: istikrarlı",
    "Seviye 4: hızlı ve emin", "Seviye 5: çok hızlı, ustalar için",
    "Oyna", "Bağlanıyor…", "Rakip bekleniyor…", "Oda kodu: {}", "Kopyala", "Kopyalandı", "İptal",
    "{} kabul etsin diye bekleniyor…", "{} rövanş istiyor", "Kabul et", "Reddet", "Rakibin maçtan ayrıldı.", "Bağlantı koptu.",
    "Sunucuya ulaşılamadı.", "Oda kodu değil (7 harf ve rakam)",
};
// clang-format on

// By the host's language index, 0 to 15.
const char* const* const kLanguages[] = {
    kEnglish, kKorean,    kJapanese, kChineseTW,  kSpanish,    kRussian,    kPortuguese, kGerman,
    kFrench,  kChineseCN, kItalian,  kThai,       kIndonesian, kVietnamese, kHindi,      kTurkish,
};

// Catches a missing or extra language, but not two tables in the wrong order, nor a table with too
// few texts: its remaining entries would be null.
static_assert(std::size(kLanguages) == kLanguageCount);

}  // namespace

const char* hostText(HostText text, int languageIndex) {
    int i = int(text);
    // Count itself is out of range too and gives an empty text. The result points to a literal, so
    // callers never free it.
    if (i < 0 || i >= kHostTextCount) return "";
    // An unknown language reads as English: both -1 and 16 become 0.
    if (languageIndex < 0 || languageIndex >= int(std::size(kLanguages))) languageIndex = 0;
    return kLanguages[languageIndex][i];
}

std::string hostText(HostText text, int languageIndex, const std::string& value) {
    std::string t = hostText(text, languageIndex);
    // A byte search is enough in UTF-8, where no part of a longer character equals a brace. In
    // "Room code: {}" it finds position 11.
    size_t at = t.find("{}");
    // Replaces the first placeholder only, so braces inside the value stay as typed. A text
    // without one comes back unchanged and the value is not used.
    if (at != std::string::npos) t.replace(at, 2, value);
    return t;
}
