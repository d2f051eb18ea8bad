interp/CPC.COM line 0
interp/CPC.COM line 1
interp/CPC.COM line 2
interp/CPC.COM line 3
interp/CPC.C