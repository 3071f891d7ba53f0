// The texts of the dial-up error codes 601 to 721, each ending in one blank as the status line shows it.
#include "veltrane/serverlink/DialTexts.h"

#include <array>

namespace serverlink {

namespace {

// The code of the first row, from which rasErrorText works out the position of the others. Code
// 601 is at 0, 691 at 90 and 721 at 120. Changing it without changing the rows would give each
// code the text of another.
constexpr quint32 kFirstRasError = 601;

// A row belongs to its code by position alone; the numbers at the right are a reading aid. The
// codes 601 to 721 make 721 - 601 + 1 = 121 rows. A row too many does not compile, but a missing
// one does: the rows after it move up by one code and the last element becomes a null pointer.
// Codes without a Chinese text, such as 682, hold the name of the error constant, which is then
// what the user sees. Texts are not unique (619 and 628 share one), so a code cannot be found back
// from its text.
constexpr std::array<const char*, 121> kRasErrorTexts = {
    "端口句柄无效。 ",                                      // 601
    "端口已经打开。 ",                                      // 602
    "拨接者的缓冲区太小。 ",                                // 603
    "指定的信息错误。 ",                                    // 604
    "无法设置端口信息。 ",                                  // 605
    "端口没有连接。 ",                                      // 606
    "事件无效。 ",                                          // 607
    "设备不存在。 ",                                        // 608
    "设备类型不存在。 ",                                    // 609
    "缓冲区无效。 ",                                        // 610
    "路由不可用。 ",                                        // 611
    "没有分配路由。 ",                                      // 612
    "指定的压缩无效。 ",                                    // 613
    "缓冲区用完。 ",                                        // 614
    "找不到端口。 ",                                        // 615
    "异步请求等候处理。 ",                                  // 616
    "端口或设备已经断开。 ",                                // 617
    "没有打开端口。 ",                                      // 618
    "端口已经断开。 ",                                      // 619
    "没有端点。 ",                                          // 620
    "无法打开电话簿文件。 ",                                // 621
    "无法装载电话簿文件。 ",                                // 622
    "找不到电话簿项目。 ",                                  // 623
    "无法写入电话簿文件。 ",                                // 624
    "在电话簿文件找到的信息无效。 ",                        // 625
    "无法装载字符串 ",                                      // 626
    "找不到关键字。 ",                                      // 627
    "端口已经断开。 ",                                      // 628
    "远程计算机已经断开端口 ",                              // 629
    "硬件故障，已经断开端口。 ",                            // 630
    "用户已经断开端口。 ",                                  // 631
    "结构大小不正确。 ",                                    // 632
    "端口已经被使用或者没有设置拨号网络外拨的功能。 ",      // 633
    "无法在远程网络注册您的计算机。 ",                      // 634
    "未知错误。 ",                                          // 635
    "接到端口的设备错误。 ",                                // 636
    "无法转换字符串。 ",                                    // 637
    "请求已经超过时限。 ",                                  // 638
    "没有异步网络。 ",                                      // 639
    "NetBIOS 出错。 ",                                      // 640
    "服务器无法分配支持用户端所需的 NetBIOS 资源。 ",       // 641
    "某个 NetBIOS 名已经在远程网络注册。 ",                 // 642
    "服务器的网络适配器有故障。 ",                          // 643
    "将不会收到网络消息的弹出窗口。 ",                      // 644
    "内部身份查验错误。 ",                                  // 645
    "此时无法登录帐号。 ",                                  // 646
    "帐号已禁用。 ",                                        // 647
    "密码过期。 ",                                          // 648
    "帐号没有拨号网络权限。 ",                              // 649
    "拨号网络服务器没有响应。 ",                            // 650
    "调制解调器 (或其他连接设备) 报告有错。 ",              // 651
    "设备传来的响应无法识别。 ",                            // 652
    "在设备 .INF 文件部分找不到该设备所需的宏。 ",          // 653
    "设备 .INF 文件区域的命令或响应涉及尚未定义的宏。 ",    // 654
    "设备 .INF 文件段中找不到 <message> 宏。 ",             // 655
    "设备 .INF 文件段的 <defaultoff> 宏包含未定义的宏。 ",  // 656
    "设备 .INF 文件无法打开。 ",                            // 657
    "设备 .INF 或媒体 .INI 文件的设备名太长。 ",            // 658
    "媒体 .INI 文件涉及名称未知的设备。 ",                  // 659
    "设备 .INF 文件没有包含该命令的响应。 ",                // 660
    "设备 .INF 文件丢失一个命令。 ",                        // 661
    "试图设置在设备 .INF 文件段尚未列出的宏。 ",            // 662
    "媒体 .INI 文件涉及类型未知的设备。 ",                  // 663
    "无法配置内存。 ",                                      // 664
    "拨号网络没有设置该端口。 ",                            // 665
    "调制解调器 (或其他的连接设备) 不起作用。 ",            // 666
    "无法读取媒体 .INI 文件。 ",                            // 667
    "连接已经中断。 ",                                      // 668
    "媒体 .INI 文件中的使用参数无效。 ",                    // 669
    "无法从媒体 .INI 文件读取段名。 ",                      // 670
    "无法从媒体 .INI 文件读取设备类型。 ",                  // 671
    "无法从媒体 .INI 文件读取设备名。 ",                    // 672
    "无法从媒体 .INI 文件读取用法。 ",                      // 673
    "无法从媒体 .INI 文件读取连接 BPS 速度上限。 ",         // 674
    "无法从媒体 .INI 文件读取载波 BPS 速度上限。 ",         // 675
    "线路忙。 ",                                            // 676
    "有人员应答，而不是由调制解调器应答。 ",                // 677
    "没有应答。 ",                                          // 678
    "无法检测载波。 ",                                      // 679
    "没有拨号音。 ",                                        // 680
    "设备报告常规错误。 ",                                  // 681
    "ERROR_WRITING_SECTIONNAME ",                           // 682
    "ERROR_WRITING_DEVICETYPE ",                            // 683
    "ERROR_WRITING_DEVICENAME ",                            // 684
    "ERROR_WRITING_MAXCONNECTBPS ",                         // 685
    "ERROR_WRITING_MAXCARRIERBPS ",                         // 686
    "ERROR_WRITING_USAGE ",                                 // 687
    "ERROR_WRITING_DEFAULTOFF ",                            // 688
    "ERROR_READING_DEFAULTOFF ",                            // 689
    "ERROR_EMPTY_INI_FILE ",                                // 690
    "因为该域的用户名与 (或) 密码无效，所以拒绝访问。 ",    // 691
    "端口或连接设备的硬件故障。 ",                          // 692
    "ERROR_NOT_BINARY_MACRO ",                              // 693
    "ERROR_DCB_NOT_FOUND ",                                 // 694
    "ERROR_STATE_MACHINES_NOT_STARTED ",                    // 695
    "ERROR_STATE_MACHINES_ALREADY_STARTED ",                // 696
    "ERROR_PARTIAL_RESPONSE_LOOPING ",                      // 697
    "设备.INF 文件的响应键名格式错误。 ",                   // 698
    "设备响应造成缓冲区溢出。 ",                            // 699
    "设备 .INF 文件的扩展命令太长。 ",                      // 700
    "COM 驱动程序不支持移到 BPS 速度的设备。 ",             // 701
    "意外收到设备的响应。 ",                                // 702
    "ERROR_INTERACTIVE_MODE ",                              // 703
    "ERROR_BAD_CALLBACK_NUMBER ",                           // 704
    "ERROR_INVALID_AUTH_STATE ",                            // 705
    "ERROR_WRITING_INITBPS ",                               // 706
    "X.25 诊断指示。 ",                                     // 707
    "帐号已经过期。 ",                                      // 708
    "更改域密码时出错，请再试一次。 ",                      // 709
    "使用调制解调器通讯时发生串行超速错误。 ",              // 710
    "RasMan 初始化失败。请检测事件日志。 ",                 // 711
    "正在初始化双工端口，请稍候再拨。 ",                    // 712
    "没有可用的 ISDN 线路。 ",                              // 713
    "没有 ISDN 频道可以用来拨打电话。 ",                    // 714
    "电话线的通话质量较差，发生的错误太多。 ",              // 715
    "ERROR_IP_CONFIGURATION ",                              // 716
    "ERROR_NO_IP_ADDRESSES ",                               // 717
    "ERROR_PPP_TIMEOUT ",                                   // 718
    "ERROR_PPP_REMOTE_TERMINATED ",                         // 719
    "ERROR_PPP_NO_PROTOCOLS_CONFIGURED ",                   // 720
    "ERROR_PPP_NO_RESPONSE ",                               // 721
};

}  // namespace

// Dial_Connect shows the result as a message and Dial_Status puts it after "连接失败，", so an unlisted
// code leaves that prefix standing alone. The codes PppDialBackend returns, from 601 for an
// unknown handle to 691 for a failed login, all lie inside the table. A new code outside 601 to
// 721 would need its own text here, or the user would see no reason.
QString rasErrorText(quint32 code) {
  // The lower bound is tested first because the subtraction is unsigned: 600 - 601 would wrap
  // round to 4294967295. Code 0, which means no error, also stops at the first test. Code 721
  // gives 120 and passes, while 722 gives 121, equal to the table size, and returns an empty text.
  if (code < kFirstRasError || code - kFirstRasError >= kRasErrorTexts.size()) return {};
  // For 602 the index is 1, the second row; for 680 it is 79. The bytes are read as UTF-8, so this
  // file has to stay saved in that encoding or the Chinese texts come out garbled. The blank at
  // the end of a row is kept, so a caller that compares or joins texts has to allow for it.
  return QString::fromUtf8(kRasErrorTexts[code - kFirstRasError]);
}

}  // namespace serverlink
